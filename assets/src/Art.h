#pragma once
// Painters of the game's textures. Each returns a finished canvas of the size the game's texture lists name.
#include "Canvas.h"

class GlyphRenderer;

// 256 × 64: the 39 glyphs of "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789:." in 16 × 16 cells, white with alpha.
Canvas paintMenuFont(GlyphRenderer& font);
// 16 × 16, opaque, bevelled.
Canvas paintBrick(const Colour& base);
// The symbol embossed in a ball, one per ball colour, so that the balls are told apart by shape as well as colour.
enum class BallSymbol { None, Ring, Triangle, Square, Diamond, Star, Cross };
// 32 × 32, a glossy sphere with transparent corners, the symbol raised in its middle.
Canvas paintBall(const Colour& base, BallSymbol symbol = BallSymbol::None);
// 32 × 32, the ring drawn over every ball of the group under the cursor.
Canvas paintBallFrame();
// 32 × 32, the cursor, drawn at a quarter of its opacity over a ball.
Canvas paintBallSelect();
// 64 × 64, one letter of the intro's logo on a tile of the given colour.
Canvas paintLetterTile(char32_t letter, const Colour& tile, GlyphRenderer& font);
// 480 × 272, the backdrop of the menu and both games.
Canvas paintBackground();
// The backdrop's crimson alone, without the well and the panel, at any size.
Canvas paintBackdrop(int width, int height);
// size × size, the program's icon for the desktop: a T piece falling into a well beside a ball.
Canvas paintIcon(int size);
