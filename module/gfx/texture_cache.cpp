#include "gfx/texture_cache.h"

#include "gfx/vram_allocator.h"

#include <pspgu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPngFile = 1;

// The graphics engine reads a swizzled texture in blocks of 16 bytes x 8 rows, so only whole blocks can be swizzled.
bool canSwizzle(unsigned rowBytes, int height) { return rowBytes % 16 == 0 && height % 8 == 0; }

} // namespace

TextureCache::~TextureCache() {
    while (!entries.empty()) {
        vramFree(entries.front().address);
        entries.pop_front();
    }
}

void TextureCache::loadTextureList(const char* folder, const TextureDescriptor* rows, int count) {
    for (int i = 0; i < count; ++i) {
        const TextureDescriptor& row = rows[i];
        char path[1024];
        const int length = std::snprintf(path, sizeof path, "%s/%s", folder, row.fileName);
        if (length < 0 || size_t(length) >= sizeof path) {
            std::printf("TC:Path too long for %s\n", row.fileName);
            continue;
        }
        const float texelBytes = bytesPerPixel(row.format);
        if (texelBytes == 0.0f) {
            std::printf("TC:Unsupported pixel format %d : %s\n", int(row.format), path);
            continue;
        }

        const size_t stagingBytes = size_t(float(row.width) * float(row.height) * texelBytes);
        // aligned_alloc wants a whole number of alignment units. The buffer starts zeroed, so that a file smaller than
        // the texture leaves zeros rather than whatever the heap held.
        void* staging = std::aligned_alloc(16, (stagingBytes + 15) & ~size_t(15));
        if (!staging) {
            std::printf("TC:Couldn't allocate staging buffer for %s\n", path);
            continue;
        }
        std::memset(staging, 0, stagingBytes);

        const bool isPng = row.fileType == kPngFile;
        // A picture of another size than its row is refused: a smaller one would leave most of the texture empty.
        const int read = isPng ? loadPngImageOfSize(path, staging, uint32_t(row.width), uint32_t(row.height))
                               : loadRawImage(path, staging, stagingBytes);
        if (read == -1) {
            std::printf(isPng ? "Failed loading png file: %s\n" : "Failed loading raw file: %s\n", path);
            std::free(staging);
            continue;
        }
        if (!storeTexture(row.id, {row.format, row.width, row.height, row.swizzle}, staging))
            std::printf("Failed storing texture in VRAM : %s\n", path);
        std::free(staging);
    }
}

bool TextureCache::storeTexture(int id, const TextureUpload& upload, const void* pixels) {
    const float texelBytes = bytesPerPixel(upload.format);
    const uint32_t size = textureByteSize(upload.width, upload.height, upload.format);
    if (texelBytes == 0.0f || size == 0) return false;

    void* address = vramAlloc(size);
    if (!address) {
        std::printf("Couldn't get VRAM for texture : %d\n", id);
        return false;
    }
    const unsigned rowBytes = unsigned(float(upload.width) * texelBytes);
    const bool swizzled = upload.swizzle && canSwizzle(rowBytes, upload.height);
    entries.push_back({id, upload.format, upload.width, upload.height, address, swizzled});
    if (swizzled) swizzleTexture(address, pixels, rowBytes, unsigned(upload.height));
    else std::memcpy(address, pixels, size);
    return true;
}

bool TextureCache::bindTexture(int id) {
    if (entries.empty()) {
        std::printf("TC:No textures stored in VRAM.\n");
        return false;
    }
    // The whole list is walked, so of two entries with one id the later stays bound.
    bool bound = false;
    for (const TextureEntry& entry : entries) {
        if (entry.id != id) continue;
        sceGuTexMode(entry.format, 0, 0, entry.swizzled ? 1 : 0);
        sceGuTexImage(0, entry.width, entry.height, entry.width, entry.address);
        bound = true;
    }
    return bound;
}
