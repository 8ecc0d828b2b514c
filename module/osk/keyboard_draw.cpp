// The keyboard on screen: the page's whole keyboard, and over it the selected cell in its highlighted look. The
// images are drawn straight from main memory.
#include "osk/keyboard.h"
#include "osk/keyboard_state.h"

#include "frontend/text.h"

#include "pspgu.h"

#include <cstdint>

namespace {

// Transparent texels that live as long as the game. The GU keeps the texture bound last, and a later drawing whose
// own texture is missing draws with it: after the keyboard it must not be an image that closing the keyboard frees.
constexpr int kBlankTexels = 16;
alignas(16) const uint32_t blankTexture[kBlankTexels * kBlankTexels] = {};

constexpr uint32_t kOpaque = 0xFFFFFFFF;
constexpr uint32_t kHalfTransparent = 0x80FFFFFF;
constexpr int kCellTexels = 64;  // a highlighted cell in its image
constexpr int kCellSpacing = 43; // from one cell to the next on screen; the highlighted cells overlap

// Draws the part (u, v, w x h texels) of image at (x, y), 1:1, setting the GU state it needs and leaving it off.
void drawImagePart(const KeyboardImage& image, int u, int v, int w, int h, int x, int y, uint32_t colour) {
    enableTranslucentTexturing();
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, image.textureWidth, image.textureHeight, image.textureWidth, image.pixels);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    auto* vertices = static_cast<SpriteVertex*>(sceGuGetMemory(2 * sizeof(SpriteVertex)));
    if (vertices) {
        vertices[0] = {float(u), float(v), colour, float(x), float(y), 0.0f};
        vertices[1] = {float(u + w), float(v + h), colour, float(x + w), float(y + h), 0.0f};
        sceGuDrawArray(GU_SPRITES, kSpriteVertexFormat, 2, nullptr, vertices);
    }
    sceGuTexImage(0, kBlankTexels, kBlankTexels, kBlankTexels, blankTexture);
    disableTranslucentTexturing();
}
} // namespace

void drawKeyboard() {
    const KeyboardState& keyboard = keyboardState();
    if (!keyboard.loaded) return;
    const int page = keyboardPage(keyboard);
    const KeyboardImage& keys = keyboard.images[page * 2];
    const KeyboardImage& highlight = keyboard.images[page * 2 + 1];
    // The keyboard is seen through while the stick points away from the centre cell.
    const bool centre = keyboard.column == 1 && keyboard.row == 1;
    drawImagePart(keys, 0, 0, keys.imageWidth, keys.imageHeight, keyboard.x, keyboard.y,
                  centre ? kOpaque : kHalfTransparent);
    drawImagePart(highlight, kCellTexels * keyboard.column, kCellTexels * keyboard.row, kCellTexels, kCellTexels,
                  keyboard.x + kCellSpacing * keyboard.column, keyboard.y + kCellSpacing * keyboard.row, kOpaque);
}
