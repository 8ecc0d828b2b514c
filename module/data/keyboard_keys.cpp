#include "data/keyboard_keys.h"

// Every page has backspace on Triangle and a space on Cross in its centre cell, where the stick rests.
const char KeyboardKeys[kKeyboardPages][3][3][4] = {
    // Letters.
    {{{',', 'a', 'b', 'c'}, {'.', 'd', 'e', 'f'}, {'!', 'g', 'h', 'i'}},
     {{'-', 'j', 'k', 'l'}, {kBackspace, 'm', ' ', 'n'}, {'?', 'o', 'p', 'q'}},
     {{'(', 'r', 's', 't'}, {':', 'u', 'v', 'w'}, {')', 'x', 'y', 'z'}}},
    // Letters with R held.
    {{{'^', 'A', 'B', 'C'}, {'@', 'D', 'E', 'F'}, {'*', 'G', 'H', 'I'}},
     {{'_', 'J', 'K', 'L'}, {kBackspace, 'M', ' ', 'N'}, {'"', 'O', 'P', 'Q'}},
     {{'=', 'R', 'S', 'T'}, {';', 'U', 'V', 'W'}, {'/', 'X', 'Y', 'Z'}}},
    // Digits: 1 to 9 on Circle in reading order, 0 on Cross of the last cell.
    {{{0, 0, 0, '1'}, {0, 0, 0, '2'}, {0, 0, 0, '3'}},
     {{0, 0, 0, '4'}, {kBackspace, 0, ' ', '5'}, {0, 0, 0, '6'}},
     {{0, 0, 0, '7'}, {0, 0, 0, '8'}, {0, 0, '0', '9'}}},
    // Symbols, with R held.
    {{{'\'', '(', '.', ')'}, {'"', '<', '\'', '>'}, {'-', '[', '_', ']'}},
     {{'!', '{', '?', '}'}, {kBackspace, 0, ' ', 0}, {'+', '\\', '=', '/'}},
     {{':', '@', ';', '#'}, {'~', '$', '`', '%'}, {'*', '^', '|', '&'}}},
};
