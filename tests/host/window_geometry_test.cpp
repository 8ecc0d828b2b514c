// The window's size and the picture's scale: always a whole number, the largest that fits, centred.
#include "window/window_geometry.h"

#include <gtest/gtest.h>

namespace {

// Each row's scale is the largest whole n with 480n no wider and 272n no taller than the window,
// and never below 1; the offsets are half the leftover, rounded down. For 1000 x 700: 2 and 2 give
// scale 2, x = (1000 - 960) / 2 = 20, y = (700 - 544) / 2 = 78. For 300 x 200, scale 1 overflows,
// so the offsets go negative: (300 - 480) / 2 = -90.
TEST(WindowGeometry, ThePictureTakesTheLargestWholeScaleCentred) {
    struct Case {
        int w, h;
        int scale, x, y;
    } cases[] = {
        {480, 272, 1, 0, 0},     {960, 544, 2, 0, 0},      {1000, 700, 2, 20, 78},   {1439, 1000, 2, 239, 228},
        {1920, 1080, 3, 240, 132}, {3840, 2160, 7, 240, 128}, {300, 200, 1, -90, -36}, {2000, 300, 1, 760, 14},
    };
    for (const Case& c : cases) {
        const PictureRect p = pictureIn(c.w, c.h);
        EXPECT_EQ(p.scale, c.scale) << c.w << "x" << c.h;
        // The picture always keeps the frame's 480 x 272 shape, multiplied by the scale.
        EXPECT_EQ(p.width, 480 * c.scale);
        EXPECT_EQ(p.height, 272 * c.scale);
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    }
}

// With no scale and no saved size, the largest whole scale that fits is taken: 1920 x 1050 gives
// min(4, 3) = 3, which is 1440 x 816. 400 x 200 still gets scale 1. A requested scale wins over a
// saved size, but falls back to the largest fitting scale with a note. A saved size is kept whole
// if it fits, up to exactly the usable area. One pixel past it in either direction drops it.
TEST(WindowGeometry, TheFirstWindowFitsTheUsableArea) {
    struct Case {
        int usableW, usableH;
        std::optional<int> scale;
        int savedW, savedH;
        int w, h;
        const char* note;
    } cases[] = {
        {1280, 770, std::nullopt, 0, 0, 960, 544, ""},
        {1920, 1050, std::nullopt, 0, 0, 1440, 816, ""},
        {3840, 2130, std::nullopt, 0, 0, 3360, 1904, ""},
        {800, 570, std::nullopt, 0, 0, 480, 272, ""},
        {400, 200, std::nullopt, 0, 0, 480, 272, ""},
        {1280, 770, 1, 0, 0, 480, 272, ""},
        {1280, 770, 2, 0, 0, 960, 544, ""},
        {1280, 770, 4, 0, 0, 960, 544,
         "--scale 4 makes a 1920 x 1088 window, larger than the screen's 1280 x 770; using scale 2"},
        {1280, 770, 3, 1000, 600, 960, 544,
         "--scale 3 makes a 1440 x 816 window, larger than the screen's 1280 x 770; using scale 2"},
        {1280, 770, std::nullopt, 1000, 600, 1000, 600, ""},
        {1280, 770, std::nullopt, 1280, 770, 1280, 770, ""},
        // A saved size past the screen in either direction is dropped for the largest whole scale that fits.
        {1280, 770, std::nullopt, 3000, 2000, 960, 544,
         "the saved window size 3000 x 2000 is larger than the screen's 1280 x 770; using scale 2"},
        {1600, 970, std::nullopt, 2000, 1200, 1440, 816,
         "the saved window size 2000 x 1200 is larger than the screen's 1600 x 970; using scale 3"},
        {1280, 770, std::nullopt, 1281, 600, 960, 544,
         "the saved window size 1281 x 600 is larger than the screen's 1280 x 770; using scale 2"},
        {1280, 770, std::nullopt, 1000, 771, 960, 544,
         "the saved window size 1000 x 771 is larger than the screen's 1280 x 770; using scale 2"},
        {1280, 770, std::nullopt, 100, 100, 480, 272, ""},
    };
    for (const Case& c : cases) {
        // A saved size of 0 x 0 leads to the largest fitting scale, while 100 x 100 gives the
        // smallest window, 480 x 272, with no note.
        const FirstWindow w = firstWindow(c.usableW, c.usableH, c.scale, c.savedW, c.savedH);
        // A missing scale prints as 0 in the failure message.
        EXPECT_EQ(w.width, c.w) << c.usableW << "x" << c.usableH << " " << c.scale.value_or(0);
        EXPECT_EQ(w.height, c.h) << c.usableW << "x" << c.usableH << " " << c.scale.value_or(0);
        EXPECT_EQ(w.note, c.note);
    }
}

} // namespace
