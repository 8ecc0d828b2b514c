/*
 * Reads the file in 64 KiB chunks, reporting unreadable on a failed open or read error and
 * tooLarge once a chunk would pass the limit.
 */
#include "platform/file_bytes.h"

#include <cstdio>
#include <memory>

FileBytes readFileBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path, "rb"), std::fclose);
    if (!f) return FileBytes::unreadable;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        // The size never exceeds maxBytes, so this subtraction cannot wrap.
        if (n > maxBytes - bytes.size()) return FileBytes::tooLarge;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return std::ferror(f.get()) ? FileBytes::unreadable : FileBytes::read;
}
