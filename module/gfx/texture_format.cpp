// Sizes of the GU pixel formats and the swizzled layout that the graphics engine reads fastest.
#include "gfx/texture_cache.h"

#include <pspgu.h>

float TextureCache::bytesPerPixel(int format) {
    switch (format) {
    case GU_PSM_5650:
    case GU_PSM_5551:
    case GU_PSM_4444: return 2.0f;
    case GU_PSM_8888: return 4.0f;
    case GU_PSM_T4: return 0.5f;
    case GU_PSM_T8: return 1.0f;
    default: return 0.0f; // the 16- and 32-bit index formats have no texel size of their own here
    }
}

uint32_t TextureCache::textureByteSize(int width, int height, int format) {
    const uint32_t texels = uint32_t(width) * uint32_t(height);
    switch (format) {
    case GU_PSM_5650:
    case GU_PSM_5551:
    case GU_PSM_4444:
    case GU_PSM_T16: return texels * 2;
    case GU_PSM_8888:
    case GU_PSM_T32: return texels * 4;
    case GU_PSM_T4: return texels / 2;
    case GU_PSM_T8: return texels;
    default: return 0;
    }
}

// The image is cut into blocks of 16 bytes x 8 rows, stored one after another (128 bytes each), left to right and
// then top to bottom; inside a block its 8 rows of 16 bytes follow each other.
void TextureCache::swizzleTexture(void* destination, const void* source, unsigned rowBytes, unsigned rows) {
    auto* dst = static_cast<uint8_t*>(destination);
    const auto* src = static_cast<const uint8_t*>(source);
    const unsigned blocksPerRow = rowBytes / 16;
    for (unsigned y = 0; y < rows; ++y) {
        uint8_t* blockRow = dst + (blocksPerRow * (y / 8)) * 128 + (y % 8) * 16;
        for (unsigned x = 0; x < rowBytes; x += 16) {
            const uint8_t* from = src + size_t(y) * rowBytes + x;
            uint8_t* to = blockRow + (x / 16) * 128;
            for (unsigned i = 0; i < 16; ++i) to[i] = from[i];
        }
    }
}
