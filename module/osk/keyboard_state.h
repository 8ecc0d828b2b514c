// The on-screen keyboard's state: the chosen cell and page, the position on screen and the key images. It lives
// for the whole run; only the images come and go with loadKeyboard and closeKeyboard.
#pragma once
#include "platform/input_event.h"

#include <cstdint>

constexpr int kKeyboardImages = 8; // per page: the whole keyboard, then its cells highlighted

// One image in main memory, where the graphics engine reads it.
struct KeyboardImage {
    int textureWidth, textureHeight; // the powers of two the image fits in
    int imageWidth, imageHeight;
    uint32_t* pixels; // textureWidth x textureHeight texels, red in the low byte; the image in the top-left corner
};

struct KeyboardState {
    int column = 1; // the selected cell; the centre one to begin with
    int row = 1;
    int mode = 0;  // 0 letters, 1 numbers and symbols
    int shift = 0; // 1 while R is held
    ButtonMask previousButtons = 0; // held in the previous sample, without R
    int x = 0; // top-left corner on screen
    int y = 0;
    bool loaded = false;
    KeyboardImage images[kKeyboardImages]{};
};

KeyboardState& keyboardState();

// Page 0 lower-case letters, 1 upper-case letters, 2 digits, 3 symbols.
inline int keyboardPage(const KeyboardState& keyboard) { return keyboard.mode * 2 + keyboard.shift; }
