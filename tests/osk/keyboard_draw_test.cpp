// The keyboard on screen, drawn by the graphics engine straight from the images' buffers in main memory.
#include "keyboard_files.h"

#include "ge/ge_fixture.h"
#include "osk/keyboard.h"
#include "osk/keyboard_state.h"

namespace {

class KeyboardDraw : public getest::Screen {
protected:
    void TearDown() override {
        closeKeyboard();
        Screen::TearDown();
    }
    KeyboardFolder folder_;
};

// Each page's keyboard in a colour of its own; each highlighted cell with its number in the green channel.
uint32_t pageColour(int page) { return 0xC0000000u | uint32_t(page * 40 + 20) << 16 | 0xFF; }
uint32_t cellColour(int column, int row) { return 0x00000080u | uint32_t(row * 3 + column + 1) * 20 << 16 | 0xFF; }

PngPicture highlightPicture() {
    PngPicture p = solidPicture(192, 192, 0);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 192; ++x) {
            const uint32_t colour = cellColour(x / 64, y / 64);
            for (int channel = 0; channel < 4; ++channel)
                p.samples[(size_t(y) * 192 + x) * 4 + channel] = (colour >> (24 - 8 * channel)) & 0xFF;
        }
    return p;
}

// 0xRRGGBBAA as the frame buffer holds it (red in the low byte), alpha left out.
uint32_t onScreen(uint32_t rgba) { return (rgba >> 24) | ((rgba >> 8) & 0xFF00) | ((rgba << 8) & 0xFF0000); }

TEST_F(KeyboardDraw, PageAtItsPlaceWithTheSelectedCellHighlighted) {
    for (int page = 0; page < 4; ++page) {
        folder_.write(kKeyboardFiles[page * 2], encodePng(solidPicture(150, 150, pageColour(page))));
        folder_.write(kKeyboardFiles[page * 2 + 1], encodePng(highlightPicture()));
    }
    ASSERT_TRUE(loadKeyboard());
    moveKeyboard(165, 82);

    // Stick at rest: the letters page, opaque, and the centre cell highlighted over it.
    keyboardState().mode = 0;
    readKeyboardKey(SceCtrlData{0, 0, 128, 128, {}});
    start();
    drawKeyboard();
    finish();
    EXPECT_EQ(pixel(165, 82) & 0xFFFFFF, onScreen(pageColour(0)));
    EXPECT_EQ(pixel(314, 231) & 0xFFFFFF, onScreen(pageColour(0)));
    EXPECT_EQ(pixel(164, 82), 0u);
    EXPECT_EQ(pixel(315, 231), 0u);
    EXPECT_EQ(pixel(165 + 43, 82 + 43) & 0xFFFFFF, onScreen(cellColour(1, 1)));
    EXPECT_EQ(pixel(165 + 43 + 63, 82 + 43 + 63) & 0xFFFFFF, onScreen(cellColour(1, 1)));

    // Symbols (numbers mode, R held), stick to the bottom-right: the page half seen through, that cell highlighted.
    keyboardState().mode = 1;
    fillPixels(0);
    readKeyboardKey(SceCtrlData{0, PSP_CTRL_RTRIGGER, 255, 255, {}});
    start();
    drawKeyboard();
    finish();
    const uint32_t seenThrough = pixel(170, 87);
    const uint32_t page3 = onScreen(pageColour(3));
    for (int channel = 0; channel < 3; ++channel) {
        const int full = (page3 >> (8 * channel)) & 0xFF;
        EXPECT_NEAR(int((seenThrough >> (8 * channel)) & 0xFF), full / 2, 2) << channel;
    }
    EXPECT_EQ(pixel(165 + 86, 82 + 86) & 0xFFFFFF, onScreen(cellColour(2, 2)));
    EXPECT_EQ(pixel(165 + 86 + 63, 82 + 86 + 63) & 0xFFFFFF, onScreen(cellColour(2, 2)));
    EXPECT_EQ(pixel(165 + 86 + 64, 82 + 86 + 64), 0u);

    // Letters again, stick to the top-right: a cell off the diagonal, where a highlight with its row and column
    // swapped (the bottom-left cell's look, or drawn at the bottom-left) shows.
    keyboardState().mode = 0;
    fillPixels(0);
    readKeyboardKey(SceCtrlData{0, 0, 255, 0, {}});
    start();
    drawKeyboard();
    finish();
    EXPECT_EQ(pixel(165 + 86, 82) & 0xFFFFFF, onScreen(cellColour(2, 0)));
    EXPECT_EQ(pixel(165 + 86 + 63, 82 + 63) & 0xFFFFFF, onScreen(cellColour(2, 0)));
    EXPECT_EQ(pixel(165 + 86 + 64, 82 + 63), 0u);
}

} // namespace
