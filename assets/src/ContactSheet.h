#pragma once
#include <vector>

#include "Canvas.h"

// Everything the generator painted, in the game's list order.
struct GeneratedArt {
  Canvas font{1, 1};
  std::vector<Canvas> bricks;  // blue, green, lime, orange, red, pink, yellow
  std::vector<Canvas> balls;   // blue, green, grey, pink, red, yellow, frame, select
  std::vector<Canvas> letters; // k, o, m, e, l
  Canvas background{1, 1};
  std::vector<Canvas> keyboards;   // pages 0 to 3
  std::vector<Canvas> highlights;  // pages 0 to 3
};

// One picture for review: every texture and keyboard image at twice its size on the background, and below them
// mock-ups of the menu, the intro and both games drawn as the game's graphics engine draws them.
Canvas paintContactSheet(const GeneratedArt& art);
