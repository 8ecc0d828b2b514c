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
// The whole keyboard is nine cells 43 pixels apart; its highlighted look holds the nine cells 64 pixels apart. A
// picture of another size would be drawn cut off or over the score panel.
constexpr uint32_t kKeyboardSide = 150;
constexpr uint32_t kHighlightSide = 192;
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

// Decodes one image of side x side pixels and lays it into the top-left corner of a texture buffer; false, with
// nothing kept, when the file is not a readable PNG, has another size (said with both sizes), or memory runs out.
bool loadImage(const char* path, uint32_t side, KeyboardImage& image) {
    const uint32_t width = side;
    const uint32_t height = side;
    const size_t rowBytes = size_t(width) * 4;
    const size_t imageBytes = rowBytes * height;
    std::unique_ptr<uint8_t[]> decoded(new (std::nothrow) uint8_t[imageBytes]());
    if (!decoded || TextureCache::loadPngImageOfSize(path, decoded.get(), width, height) != 0) return false;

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
        // Each page's whole keyboard, then its highlighted cells.
        if (loadImage(kImagePaths[i], i % 2 == 0 ? kKeyboardSide : kHighlightSide, images[i])) continue;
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
