// libFuzzer target for the PNG reader: every input is handed to loadPngImage as a file, with a destination exactly
// as large as the picture its header claims, so that a single byte written past it shows under AddressSanitizer.
#include "gfx/texture_cache.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The largest destination the fuzzer hands out; larger pictures meet a buffer too small and must be refused.
constexpr size_t kMaxCapacity = 4u << 20;

int memoryFile() {
    static const int fd = memfd_create("png-fuzz-input", 0);
    return fd;
}

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Width x height x 4 from the header chunk, where the input has one where a PNG keeps it.
size_t claimedBytes(const uint8_t* data, size_t size) {
    if (size < 24) return 64;
    const uint64_t bytes = uint64_t(bigEndian32(data + 16)) * bigEndian32(data + 20) * 4;
    return bytes == 0 ? 64 : size_t(bytes < kMaxCapacity ? bytes : kMaxCapacity);
}

void putBigEndian32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

// A mutated chunk almost never keeps a matching checksum, and libpng stops at the first critical chunk whose checksum
// fails; so for half of the inputs every whole chunk gets its checksum made right, which lets mutations reach the
// decoder itself. The other half exercise the checksum failures.
void repairChecksums(std::vector<uint8_t>& file) {
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const uint32_t length = bigEndian32(&file[at]);
        if (length > file.size() - at - 12) break;
        const uint32_t crc = uint32_t(crc32(0, &file[at + 4], uInt(length + 4)));
        putBigEndian32(&file[at + 8 + length], crc);
        at += 12 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memoryFile();
    if (fd < 0) std::abort();
    std::vector<uint8_t> file(data, data + size);
    if (size % 2 == 0) repairChecksums(file);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, file.data(), size, 0) != ssize_t(size)) std::abort();
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);

    const size_t capacity = claimedBytes(data, size);
    void* pixels = std::malloc(capacity);
    const int result = TextureCache::loadPngImage(path, pixels, capacity);
    if (result != 0 && result != -1) std::abort();
    std::free(pixels);
    return 0;
}
