// Textures as the rasterisers sample them: whatever the format and layout in memory, a texture is converted (on first
// use, and again in a later list only if its bytes have changed) into plain 32-bit texels (red in the low byte, alpha
// in the high byte), row after row, width texels a row. 32-bit textures can also be read where they lie, which 1:1
// sprites do.
#pragma once
#include "engine_state.h"

#include <cstdint>

namespace ge {

// The smallest rectangle of texels (inclusive ends) holding every texel whose alpha is not 0; x0 > x1 when there is
// none.
struct TexelBounds {
    int x0, y0, x1, y1;
};

struct TextureView {
    mutable const uint32_t* texels = nullptr; // null until convertedTexels has run
    // Found on first use in a draw (see texelPairs and visibleTexels), as every span asks for them.
    mutable const uint64_t* pairs = nullptr;
    mutable const TexelBounds* bounds = nullptr;
    int width = 0, height = 0;
    bool clampU = false, clampV = false;
    void* entry = nullptr; // the converted texture this view shows
    // The texture in memory, when it is 32-bit (else null): rowBytes a row, plain or swizzled.
    const uint8_t* raw8888 = nullptr;
    bool swizzled = false;
    int rowBytes = 0;
};

// The converted texels (converting them now if this list has not yet).
const uint32_t* convertedTexels(const TextureView& view);

// For linear filtering: per row, width + 1 pairs (texel j, texel j + 1) for j = -1 .. width - 1, with the view's
// horizontal wrap already applied, so one load fetches both texels of a row. Rows -1 and height are there too, as
// the view's vertical wrap makes them, so the rows y and y + 1 of any y from -1 to height - 1 need no wrapping.
// Points at j = -1 of row 0; rows are width + 1 pairs apart. Made on first use in a list.
const uint64_t* texelPairs(const TextureView& view);

// The view's texture's TexelBounds, made on first use in a list.
const TexelBounds& visibleTexels(const TextureView& view);

enum class TextureStatus {
    Ready,     // view is set
    Undrawable, // a format or size the engine cannot draw: reported once, the draw goes on untextured
    BadAddress, // the texture does not lie in readable memory: reported, the draw is skipped
};

// The texture the registers describe, converted (or found already converted in this list).
TextureStatus currentTexture(const EngineState& s, TextureView& view);

} // namespace ge
