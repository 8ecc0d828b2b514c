// Reads text off saved frames of the menu: what the font drawn over the staged background must look like there.
#pragma once
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// An image as 32-bit red, green, blue, alpha words (red in the low byte).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Reads a PNG of the given size; an empty picture when it cannot.
Picture loadPicture(const std::string& path, int width, int height);

class ScreenText {
public:
    // The font and the background picture of the staged folder.
    explicit ScreenText(const StagedFolder& stage);

    // Whether frame shows text in 16-pixel glyphs at (x, y), drawn white with the given alpha over the background.
    ::testing::AssertionResult shows(const Picture& frame, const std::string& text, int x, int y, int alpha) const;
    // For glyphs of any size: '#' for each cell that has ink on the background, ' ' for one that has none.
    std::string ink(const Picture& frame, int x, int y, int size, int count) const;
    // The ink pattern a text leaves: characters the font lacks, like the space, leave none.
    static std::string inkOf(const std::string& text);
    const Picture& background() const { return background_; }

private:
    Picture font_;
    Picture background_;
};
