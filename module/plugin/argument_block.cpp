/*
 * Cuts the loader's argument block into argv strings that point into the block itself, and copies
 * the folder part of a path into the caller's buffer.
 */
#include "plugin/argument_block.h"

#include <cstring>

int splitArgumentBlock(SceSize size, const void* block, char** argv) {
    int argc = 0;
    const char* text = static_cast<const char*>(block);
    SceSize offset = 0;
    while (text && offset < size && argc < kMaxArguments) {
        const void* end = std::memchr(text + offset, '\0', size - offset);
        if (!end) break; // an unterminated string would be read past the block
        argv[argc++] = const_cast<char*>(text + offset);
        // Steps past the NUL just found: for "a\0bc\0" with size 5, offset goes 0, 2, 5, and argc
        // ends at 2.
        offset = static_cast<SceSize>(static_cast<const char*>(end) - text) + 1;
    }
    argv[argc] = nullptr;
    return argc;
}

void directoryOf(const char* path, char* out, SceSize outSize) {
    if (!out || outSize == 0) return;
    out[0] = '\0';
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    if (!slash) return;
    const SceSize length = static_cast<SceSize>(slash - path) + 1;
    // The length counts the slash and one more byte is needed for the NUL, so "ms0:/a/b.prx" needs
    // outSize of at least 8; anything longer leaves out empty.
    if (length >= outSize) return;
    std::memcpy(out, path, length);
    out[length] = '\0';
}
