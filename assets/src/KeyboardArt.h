#pragma once
// The on-screen keyboard's images: for each of the four pages, the whole keyboard (150 × 150: nine 64 × 64 key
// cells, 43 pixels apart) and the nine cells in their highlighted look (192 × 192, cell (c, r) at (64c, 64r)).
#include <string>

#include "Canvas.h"

class GlyphRenderer;

struct KeyboardPage {
  std::string keyboardFile;   // e.g. "keys.png"
  std::string highlightFile;  // e.g. "keys_s.png"
  // [row][column][face]: Triangle, Square, Cross, Circle. 0 = no key, '\b' = backspace.
  char keys[3][3][4];
};

extern const KeyboardPage keyboardPages[4];

Canvas paintKeyboard(const KeyboardPage& page, GlyphRenderer& font);
Canvas paintKeyboardHighlight(const KeyboardPage& page, GlyphRenderer& font);
