// The window's keys over the foot of the picture: what they say follows the player's bindings, and drawing them
// touches only a band at the foot, where every pixel is either the frame darkened or a letter's white.
#include "window/keys_overlay.h"

#include "device/backend.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(KeysOverlay, SaysTheKeysInForce) {
    Bindings bindings = Bindings::defaults();
    std::string text;
    for (const std::string& line : keysOverlayLines(bindings)) text += line + "\n";
    for (const char* piece : {"Pause: Return/Keypad Enter/P", "leave the game: C/O", "Quit: Escape", "F11", "Mute: M",
                              "Music on or off: N", "These keys: F1"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;

    bindings.keys[*consoleInputNamed("START")] = {SDLK_t};
    bindings.keys[*consoleInputNamed("HOME")] = {};
    text.clear();
    for (const std::string& line : keysOverlayLines(bindings)) text += line + "\n";
    EXPECT_NE(text.find("Pause: T,"), std::string::npos) << text;
    EXPECT_NE(text.find("Quit: -"), std::string::npos) << text;
}

TEST(KeysOverlay, DrawsOnlyItsBandAtTheFoot) {
    constexpr uint32_t kGrey = 0xff808080u;
    std::vector<uint32_t> pixels(size_t{device::kScreenWidth} * device::kScreenHeight, kGrey);
    drawKeysOverlay(keysOverlayLines(Bindings::defaults()), pixels);
    int top = device::kScreenHeight, white = 0;
    for (int y = 0; y < device::kScreenHeight; ++y)
        for (int x = 0; x < device::kScreenWidth; ++x) {
            const uint32_t p = pixels[size_t(y) * device::kScreenWidth + size_t(x)];
            if (p == kGrey) continue;
            top = std::min(top, y);
            ASSERT_TRUE(p == 0xff202020u || p == 0xffffffffu) << std::hex << p << " at " << std::dec << x << "," << y;
            white += p == 0xffffffffu;
        }
    EXPECT_GE(top, device::kScreenHeight - 40) << "the band reaches too far up";
    EXPECT_GT(white, 500) << "hardly any letters";
    for (int x = 0; x < device::kScreenWidth; ++x) // the band is whole across the foot
        EXPECT_NE(pixels[size_t(device::kScreenHeight - 1) * device::kScreenWidth + size_t(x)], kGrey) << x;
}

} // namespace
