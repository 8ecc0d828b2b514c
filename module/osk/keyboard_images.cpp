// The keyboard's eight PNG images, decoded into main memory for a name entry and freed when it is done.
#include "osk/keyboard.h"
#include "osk/keyboard_state.h"

#include "gfx/texture_cache.h"
#include "plugin/module_folder.h"

#include "psputils.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {
// Relative to the current directory (the module's folder), in the order of the keyboard's images.
constexpr const char* kImagePaths[kKeyboardImages] = {
    "./graphics/keys.png", "./graphics/keys_s.png", "./graphics/keys_c.png", "./graphics/keys_s_c.png",
    "./graphics/nums.png", "./graphics/nums_s.png", "./graphics/nums_c.png", "./graphics/nums_s_c.png",
};
// The graphics engine's largest texture, in each direction.
constexpr uint32_t kLargestTexture = 512;
// The graphics engine reads buffers that start on 16 bytes.
constexpr size_t kTextureAlignment = 16;

uint32_t textureSide(uint32_t pixels) {
    uint32_t side = 1;
    while (side < pixels) side <<= 1;
    return side;
}

void freeImage(KeyboardImage& image) {
    std::free(image.pixels);
    image = KeyboardImage{};
}

// Decodes one image and lays it into the top-left corner of a texture buffer; false, with nothing kept, when the
// file is not a readable PNG, is larger than a texture can be, or memory runs out.
bool loadImage(const char* path, KeyboardImage& image) {
    uint32_t width = 0;
    uint32_t height = 0;
    if (TextureCache::readPngSize(path, width, height) != 0) return false;
    if (width == 0 || height == 0 || width > kLargestTexture || height > kLargestTexture) return false;

    const size_t rowBytes = size_t(width) * 4;
    const size_t imageBytes = rowBytes * height;
    std::unique_ptr<uint8_t[]> decoded(new (std::nothrow) uint8_t[imageBytes]());
    if (!decoded || TextureCache::loadPngImage(path, decoded.get(), imageBytes) != 0) return false;

    const uint32_t textureWidth = textureSide(width);
    const uint32_t textureHeight = textureSide(height);
    size_t textureBytes = size_t(textureWidth) * textureHeight * 4;
    textureBytes = (textureBytes + kTextureAlignment - 1) / kTextureAlignment * kTextureAlignment;
    auto* pixels = static_cast<uint32_t*>(std::aligned_alloc(kTextureAlignment, textureBytes));
    if (!pixels) return false;
    // The texels beside and below the image stay transparent.
    std::memset(pixels, 0, textureBytes);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels + size_t(y) * textureWidth, &decoded[y * rowBytes], rowBytes);

    image = KeyboardImage{int(textureWidth), int(textureHeight), int(width), int(height), pixels};
    return true;
}
} // namespace

bool loadKeyboard() {
    KeyboardState& keyboard = keyboardState();
    if (keyboard.loaded) return true;
    // The images are found relative to the module's folder, never in whatever folder the host runs in.
    if (moduleFolderLost()) return false;
    KeyboardImage images[kKeyboardImages]{};
    for (int i = 0; i < kKeyboardImages; ++i) {
        if (loadImage(kImagePaths[i], images[i])) continue;
        // All eight or none: a keyboard without its images still takes input, typed blind.
        for (KeyboardImage& image : images) freeImage(image);
        return false;
    }
    std::memcpy(keyboard.images, images, sizeof images);
    keyboard.loaded = true;
    // The graphics engine reads the texels from memory, not from the processor's cache.
    sceKernelDcacheWritebackAll();
    return true;
}

void closeKeyboard() {
    KeyboardState& keyboard = keyboardState();
    if (!keyboard.loaded) return;
    for (KeyboardImage& image : keyboard.images) freeImage(image);
    keyboard.loaded = false;
}
