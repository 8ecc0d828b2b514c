#pragma once
// The game's colours. The screen is cleared to crimson (red 0xB2, green 0x09, blue 0x10); everything else is
// chosen to read well on it and to keep the seven brick and six ball colours far apart.
#include "Canvas.h"

namespace palette {

inline const Colour crimson = rgb(0xB2, 0x09, 0x10);
// The floor of the well and of the side panel: the balls' soft edges are pre-mixed with it, because the board
// is drawn with the alpha test only (no blending).
inline const Colour wellFloor = rgb(34, 5, 16);
inline const Colour frameLight = rgb(255, 196, 150);
inline const Colour frameMid = rgb(196, 58, 66);
inline const Colour frameDark = rgb(66, 6, 18);

inline const Colour brickBlue = rgb(40, 104, 232);
inline const Colour brickGreen = rgb(22, 150, 62);
inline const Colour brickLime = rgb(150, 222, 36);
inline const Colour brickOrange = rgb(250, 132, 20);
inline const Colour brickRed = rgb(226, 34, 34);
inline const Colour brickPink = rgb(238, 92, 196);
inline const Colour brickYellow = rgb(250, 214, 40);

inline const Colour ballBlue = rgb(46, 118, 250);
inline const Colour ballGreen = rgb(40, 190, 70);
inline const Colour ballGrey = rgb(168, 172, 182);
inline const Colour ballPink = rgb(246, 96, 206);
inline const Colour ballRed = rgb(236, 36, 36);
inline const Colour ballYellow = rgb(252, 218, 40);

}  // namespace palette
