// What each face button types on each page of the on-screen keyboard.
#pragma once

constexpr int kKeyboardPages = 4; // lower-case letters, upper-case letters, digits, symbols
constexpr char kBackspace = 8;

// [page][row][column][face]; faces in the order Triangle, Square, Cross, Circle; column 0 left, row 0 top.
// 0 is no key.
extern const char KeyboardKeys[kKeyboardPages][3][3][4];
