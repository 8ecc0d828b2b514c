// What the window shows after frames that change a little: only the changed part is drawn again, and the window must
// still hold every pixel of the newest frame at its scale. Drawn into SDL's dummy video driver's window, an XRGB
// surface in memory like an X11 window's.
#include "window/fresh_area.h"
#include "window/window_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Frame rows in these tests are packed kW pixels apart, with no stride.
constexpr int kW = device::kScreenWidth, kH = device::kScreenHeight;

class WindowPictureTest : public ::testing::Test {
protected:
    // The driver must be chosen before video starts, and overwrite 1 replaces any value already
    // set. The whole suite shares one initialisation.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// The frame's pixel (packed ABGR) as the XRGB window holds it.
uint32_t asWindowPixel(uint32_t v) { return ((v & 0xffu) << 16) | (v & 0xff00u) | ((v >> 16) & 0xffu); }

// Every window pixel against the frame at the picture's scale and place, and black around it.
void expectWindowShows(SDL_Window* window, const std::vector<uint32_t>& frame, int scale, int x0, int y0,
                       const char* step) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    // SDL's RGB888 is the XRGB layout that asWindowPixel converts to. The ASSERT returns from this
    // helper early.
    ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_RGB888);
    int wrong = 0;
    // Checking stops after three wrong pixels, so a broken window reports a few rather than
    // thousands.
    for (int y = 0; y < s->h && wrong < 3; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && wrong < 3; ++x) {
            // Each window pixel maps back by taking away the offset and dividing by the scale: at
            // scale 2 with offset 20, 78, window pixel 21, 79 is frame pixel 0, 0. Division
            // truncates towards zero, so x just left of x0 would also give 0. This is why inside
            // tests x >= x0 as well.
            const int fx = (x - x0) / scale, fy = (y - y0) / scale;
            const bool inside = x >= x0 && y >= y0 && fx < kW && fy < kH;
            const uint32_t want = inside ? asWindowPixel(frame[size_t(fy) * kW + size_t(fx)]) : 0;
            // The top byte is not part of the colour, so it is masked off.
            if ((row[x] & 0xffffffu) != want) {
                ADD_FAILURE() << step << ": window pixel " << x << "," << y << " is " << std::hex << row[x]
                              << ", the frame has " << want;
                ++wrong;
            }
        }
    }
}

TEST_F(WindowPictureTest, SmallChangesRedrawnAtEveryScaleLeaveTheWholeFrameShown) {
    struct Change {
        const char* step;
        std::vector<FreshArea::Box> blocks; // parts of the frame given new colours
    } changes[] = {
        {"one pixel in the top left corner", {{0, 0, 1, 1}}},
        {"one pixel in the bottom right corner", {{kW - 1, kH - 1, 1, 1}}},
        {"two pixels off a group of four", {{5, 100, 2, 1}}},
        {"a piece in the well", {{200, 40, 30, 60}}},
        {"far apart rows", {{13, 3, 400, 1}, {20, kH - 2, 10, 1}}},
        {"a whole row", {{0, 150, kW, 1}}},
        {"rows close together", {{300, 200, 7, 2}, {2, 205, 3, 1}}},
        {"everything", {{0, 0, kW, kH}}},
    };
    struct Size {
        int w, h, scale, x, y;
    } sizes[] = {{960, 544, 2, 0, 0}, {1000, 700, 2, 20, 78}, {1440, 816, 3, 0, 0}, {480, 272, 1, 0, 0}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << "window " << size.w << "x" << size.h);
        SDL_Window* window = SDL_CreateWindow("picture", 0, 0, size.w, size.h, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        WindowPicture picture;
        // shown starts all zero, the state before any frame. next gets a value from a linear
        // congruential sequence for each pixel, so neighbouring pixels differ.
        std::vector<uint32_t> shown(size_t(kW) * kH), next(size_t(kW) * kH);
        uint32_t colour = 0x12345678u;
        for (uint32_t& p : next) p = (colour = colour * 1664525u + 1013904223u);
        FreshArea fresh;
        // Order matters. update copies next into shown row by row while recording what differed.
        // draw works from shown, and clear empties the record, so the next frame's boxes hold only
        // its own changes. The window is then checked against next.
        const auto takeFrame = [&](const char* step) {
            for (int y = 0; y < kH; ++y) fresh.update(y, &shown[size_t(y) * kW], &next[size_t(y) * kW]);
            picture.draw(window, shown, false, fresh);
            picture.show(window);
            fresh.clear();
            expectWindowShows(window, next, size.scale, size.x, size.y, step);
        };
        takeFrame("the first frame");
        for (const Change& c : changes) {
            // XOR with a fixed non-zero mask always changes every pixel in a block, even when a
            // block is changed again later.
            for (const FreshArea::Box& b : c.blocks)
                for (int y = b.y; y < b.y + b.height; ++y)
                    for (int x = b.x; x < b.x + b.width; ++x) next[size_t(y) * kW + size_t(x)] ^= 0x00a5c3e1u;
            takeFrame(c.step);
        }
        // Each size gets a fresh window and a fresh WindowPicture, so no drawn state carries over
        // between sizes.
        SDL_DestroyWindow(window);
    }
}

// Changed rows up to 8 apart join into one box covering both. Rows 20 and 28 give rows 20 to 28,
// height 9, and x from 10 to 149, width 140. Rows 20 and 29 stay two boxes.
TEST(FreshArea, ChangedRowsGatherIntoFewTightBoxes) {
    struct Case {
        const char* name;
        std::vector<FreshArea::Box> changed; // parts of the frame made different
        std::vector<FreshArea::Box> boxes;
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{7, 9, 1, 1}}, {{7, 9, 1, 1}}},
        {"rows 8 apart join, as wide as both", {{10, 20, 5, 1}, {100, 28, 50, 1}}, {{10, 20, 140, 9}}},
        {"rows 9 apart stay apart", {{10, 20, 5, 1}, {100, 29, 50, 1}}, {{10, 20, 5, 1}, {100, 29, 50, 1}}},
        {"last row and right edge", {{470, 271, 10, 1}}, {{470, 271, 10, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> shown(size_t(kW) * kH), next(size_t(kW) * kH);
        for (const FreshArea::Box& b : c.changed)
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x) next[size_t(y) * kW + size_t(x)] = 1;
        FreshArea fresh;
        for (int y = 0; y < kH; ++y) fresh.update(y, &shown[size_t(y) * kW], &next[size_t(y) * kW]);
        // update also copies the new row into shown, so afterwards the two frames are equal.
        EXPECT_EQ(shown, next) << c.name;
        EXPECT_EQ(fresh.empty(), c.boxes.empty()) << c.name;
        const std::vector<FreshArea::Box> got = fresh.boxes();
        ASSERT_EQ(got.size(), c.boxes.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.boxes[i].x) << c.name;
            EXPECT_EQ(got[i].y, c.boxes[i].y) << c.name;
            EXPECT_EQ(got[i].width, c.boxes[i].width) << c.name;
            EXPECT_EQ(got[i].height, c.boxes[i].height) << c.name;
        }
    }
}

} // namespace
