// Where the console's 480 x 272 picture goes in a window, and how large the first window is. The picture is always
// drawn at a whole-number scale (every console pixel the same square), the largest that fits, centred on black.
#pragma once
#include <optional>
#include <string>

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    int scale = 1;
};

// The picture in a window of this size (at least scale 1: a window smaller than the console's screen shows it cut).
PictureRect pictureIn(int windowWidth, int windowHeight);

struct FirstWindow {
    int width = 0, height = 0;
    std::string note; // when the asked --scale or the saved size did not fit: one line saying what was done instead
};

// The first window on a display whose usable area (without panels) is usableWidth x usableHeight: the scale asked
// with --scale if it fits, else the saved size if it fits, else (as for a new window) the largest whole scale that
// fits.
FirstWindow firstWindow(int usableWidth, int usableHeight, std::optional<int> askedScale, int savedWidth,
                        int savedHeight);
