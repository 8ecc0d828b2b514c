// The intro through the real host, headless: its first frame and the letters coming in.
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The host's default clock start, pinned so that the pieces fall the same way whatever the default becomes.
constexpr const char* kStartTick = "63902822400000000";
// Screenshot F shows the frame drawn before vertical blank F; the display set-up takes the first blank, so intro
// frame k (counting from 0) is screenshot k + 2.
int shotOfIntroFrame(int k) { return k + 2; }

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

Image load(const std::string& path) {
    Image image;
    EXPECT_TRUE(readPngRgb(path, image.width, image.height, image.rgb)) << path;
    return image;
}

// The fading clear colour of intro frame k: each of red, green and blue climbs by one a frame to 178, 9 and 16.
bool isBackground(const uint8_t* p, int k) {
    return p[0] == std::min(k + 1, 178) && p[1] == std::min(k + 1, 9) && p[2] == std::min(k + 1, 16);
}

TEST(IntroScreen, FirstFrameIsTheFadesFirstStepAndNothingElse) {
    StagedFolder stage;
    const std::string shot = stage.file("first.png");
    const KokmeloRun run = runKokmelo(stage, {"--headless", "--start-tick", kStartTick, "--frames", "3",
                                              "--screenshot", std::to_string(shotOfIntroFrame(0)) + ":" + shot});
    ASSERT_EQ(run.status, 0) << run.err;
    const Image image = load(shot);
    ASSERT_EQ(image.width, 480);
    ASSERT_EQ(image.height, 272);
    int other = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) other += !isBackground(image.at(x, y), 0);
    EXPECT_EQ(other, 0) << "pixels other than 0xFF010101 on the first intro frame";
}

// Each letter tile first shows on frame 120 + its start counter, in the middle of its place on screen: the tiles
// sit on z = -2.5 from x = -2.5 in steps of 0.8, seen through a 75-degree perspective at 16:9.
TEST(IntroScreen, LettersComeInOneByOneAtTheirStartFrames) {
    const int startCounters[7] = {0, 20, 15, 10, 5, 30, 25};
    const double focal = 1.0 / std::tan(75.0 / 2 * M_PI / 180);

    StagedFolder stage;
    std::vector<std::string> args = {"--headless", "--start-tick", kStartTick, "--frames", "160"};
    for (int counter : startCounters)
        for (int k : {119 + counter, 120 + counter})
            args.insert(args.end(), {"--screenshot", std::to_string(shotOfIntroFrame(k)) + ":" +
                                                         stage.file("f" + std::to_string(k) + ".png")});
    const KokmeloRun run = runKokmelo(stage, args);
    ASSERT_EQ(run.status, 0) << run.err;

    for (int position = 0; position < 7; ++position) {
        const double x = -2.5 + 0.8 * position;
        const int centreX = int(std::lround(240 + 240 * (focal / (16.0 / 9.0)) * x / 2.5));
        // Pixels not of the background in a 33 x 33 box at the tile's centre: the crumpled tile covers most of it
        // on its first frame, while a falling piece passing through changes little from one frame to the next.
        auto covered = [&](int k) {
            const Image image = load(stage.file("f" + std::to_string(k) + ".png"));
            int count = 0;
            for (int y = 136 - 16; y <= 136 + 16; ++y)
                for (int px = centreX - 16; px <= centreX + 16; ++px) count += !isBackground(image.at(px, y), k);
            return count;
        };
        const int first = 120 + startCounters[position];
        const int before = covered(first - 1), after = covered(first);
        EXPECT_GT(after - before, 150) << "tile " << position << " at x " << centreX << ": " << before << " pixels on "
                                       << "frame " << first - 1 << ", " << after << " on frame " << first;
    }
}

} // namespace
