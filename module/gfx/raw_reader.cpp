// Reading a headerless pixel file: its bytes are the texture's texels as they are.
#include "gfx/texture_cache.h"

#include <cstdio>

int TextureCache::loadRawImage(const char* path, void* pixels, size_t capacity) {
    FILE* file = std::fopen(path, "r");
    if (!file) {
        std::printf("TC:Couldn't load file : %s\n", path);
        return -1;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    if (size == -1) {
        std::printf("TC:Couldn't get filesize for %s\n", path);
        std::fclose(file);
        return -1;
    }
    // A file longer than the texture would run past the buffer; it is refused before a byte is read.
    if (size_t(size) > capacity) {
        std::printf("TC:Wrong filesize for %s : %d, %d\n", path, int(size), int(capacity));
        std::fclose(file);
        return -1;
    }
    std::fseek(file, 0, SEEK_SET);
    const size_t count = std::fread(pixels, 1, size_t(size), file);
    if (count != size_t(size)) {
        std::printf("TC:Wrong filesize for %s : %d, %d\n", path, int(size), int(count));
        std::fclose(file);
        return -1;
    }
    std::fclose(file);
    return 0;
}
