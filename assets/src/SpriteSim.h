#pragma once
// Draws textures onto a screen picture the way the game's graphics engine draws its 2D sprites (linear filtering
// at texel centres, modulate or inverting blend, alpha test, source-alpha blending), so that the contact sheet
// shows the art as a player will see it.
#include "Canvas.h"

enum class TextureFunction { Modulate, InvertingBlend };

struct SpriteState {
  TextureFunction function = TextureFunction::Modulate;
  bool blending = true;
  bool alphaTest = true;
};

// The canvas with every channel rounded to 8 bits, as the PNG file holds it.
Canvas quantised(const Canvas& source);

void drawSprite(Canvas& screen, const Canvas& texture, float u, float v, float textureWidth, float textureHeight,
                float x, float y, float width, float height, const Colour& vertex, const SpriteState& state = {});

// The game's bitmap-font text: each character's 16 × 16 cell drawn size × size pixels, white with the given alpha.
void drawFontText(Canvas& screen, const Canvas& font, const char* text, int x, int y, int size, float alpha = 1.0f);
