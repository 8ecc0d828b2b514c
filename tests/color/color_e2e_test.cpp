// A whole COLOR game through the real host and module file, headless: chosen in the menu at level 9, played with the
// stick, Cross and Triangle until the countdown runs out, and a name typed on the on-screen keyboard.
#include "menu/screen_text.h"
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The clock's start fixes the tick at which the game starts (frame 85) and so the board. From the menu: GAME TYPE
// COLOR, LEVEL 9 (a four-second countdown), START.
const std::string kScript = R"(TICK 63902822400000000
0 -
5 START
7 -
11 DOWN
13 -
15 CROSS
17 -
19 DOWN
21 -
23 CROSS
25 -
27 DOWN
29 -
31 CROSS
33 -
35 UP
37 -
39 DOWN
41 -
43 DOWN
45 -
47 DOWN
49 -
51 DOWN
53 -
55 DOWN
57 -
59 DOWN
61 -
63 DOWN
65 -
67 DOWN
69 -
71 CROSS
73 -
75 UP
77 -
79 UP
81 -
83 CROSS
85 -
# the cursor starts on the pink group of four at (3, 3)
95 CROSS
97 -
# eight frames left: column 2, on a blue group of five; Cross within the rest does nothing
100 - 0 128
108 - 128 128
112 CROSS
114 -
130 CROSS
132 -
# 56 frames down: row 6, the blue group of five at the bottom; then the yellow five that falls in its place
136 - 128 255
192 - 128 128
200 CROSS
202 -
240 CROSS
242 -
# 550 points: Triangle finds the grey pair at the bottom for 500, Cross removes it
250 TRIANGLE
252 -
280 CROSS
282 -
# the countdown runs out near frame 505, and the game-over screen takes buttons a second later; then K (Cross,
# left cell), O (Square, right cell), K, Down
580 - 0 128
585 CROSS 0 128
587 - 0 128
590 - 255 128
592 SQUARE 255 128
594 - 255 128
598 - 0 128
600 CROSS 0 128
602 - 128 128
606 DOWN
608 -
)";
constexpr int kFrames = 640;

// The board the clock's start gives: ball textures 8 blue, 9 green, 10 grey, 11 pink, 12 red, 13 yellow.
const char* const kBoard[8] = {"PYGGgYB", "PBPYgBG", "BBBPPRg", "RBPPGPB",
                               "BRYBPRR", "PPYYgBG", "BYBBgBB", "BYBBBGY"};
const std::string kBallLetters = "BGgPRY";
const char* const kBallFiles[6] = {"blue", "green", "grey", "pink", "red", "yellow"};

// Frames saved and what the panel shows in them: score and bricks.
const struct {
    int frame;
    const char* score;
    const char* bricks;
} kPanel[] = {{110, "00100", "00004"}, {128, "00100", "00004"}, {134, "00250", "00009"},
              {205, "00400", "00014"}, {245, "00550", "00019"}, {255, "00050", "00019"},
              {285, "00080", "00021"}, {540, "00080", "00021"}};
constexpr int kBoardShot = 90;
constexpr int kFirstGameOverFrame = 507;
constexpr int kKeyboardShot = 589; // the stick on the left cell of the middle row

int channel(uint32_t p, int c) { return int((p >> (8 * c)) & 0xFF); }

int distance(uint32_t a, uint32_t b, int scale = 255) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(channel(a, c) - channel(b, c) * scale / 255);
    return d;
}

std::string shotPath(const StagedFolder& stage, int frame) { return stage.file("f" + std::to_string(frame) + ".png"); }

std::vector<uint8_t> highscoreHalf(const std::vector<uint32_t>& scores, const char* name) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < scores.size(); ++i) {
        const uint32_t fields[3] = {scores[i], 0, uint32_t(i + 1)};
        uint8_t entry[12];
        std::memcpy(entry, fields, 12); // little-endian like the file
        std::memcpy(entry + 4, name, 4);
        bytes.insert(bytes.end(), entry, entry + 12);
    }
    return bytes;
}

TEST(ColorEndToEnd, AScriptedGameRemovesGroupsUsesTriangleRunsOutOfTimeAndEntersAName) {
    StagedFolder stage;
    ScreenText screen(stage);

    // Low COLOR scores, so that 80 points take place 5; CLASSIC entries that must come through untouched.
    std::vector<uint8_t> before = highscoreHalf({9999, 8888, 7777, 6666, 5555, 4444, 3333, 2222, 1111, 1}, "ABC");
    const std::vector<uint8_t> colorBefore = highscoreHalf({200, 150, 100, 90, 70, 60, 40, 30, 20, 10}, "XYZ");
    before.insert(before.end(), colorBefore.begin(), colorBefore.end());
    stage.write("GAME_Kokmelo/highscore.dat", std::string(before.begin(), before.end()));

    std::vector<int> shots = {kBoardShot, kFirstGameOverFrame, kKeyboardShot};
    for (const auto& p : kPanel) shots.push_back(p.frame);
    std::vector<std::string> args = {"--headless", "--input", stage.write("script.txt", kScript), "--frames",
                                     std::to_string(kFrames)};
    for (int f : shots) args.insert(args.end(), {"--screenshot", std::to_string(f) + ":" + shotPath(stage, f)});
    const KokmeloRun run = runKokmelo(stage, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(linesWith(run.err, "not readable").empty()) << "the engine read freed memory: " << run.err;
    std::map<int, Picture> frames;
    for (int f : shots) frames[f] = loadPicture(shotPath(stage, f), 480, 272);

    // The board is the one the script was planned on: each cell nearest to its planned ball's colour.
    std::vector<Picture> balls;
    for (const char* name : kBallFiles)
        balls.push_back(loadPicture(stage.file(std::string("GAME_Kokmelo/Textures/ball_") + name + ".png"), 32, 32));
    std::string seen;
    for (int row = 0; row < 8; ++row)
        for (int b = 0; b < 7; ++b) {
            const uint32_t pixel = frames[kBoardShot].at(128 + 32 * b + 16, 8 + 32 * row + 16);
            size_t best = 0;
            for (size_t k = 1; k < balls.size(); ++k)
                if (distance(pixel, balls[k].at(16, 16)) < distance(pixel, balls[best].at(16, 16))) best = k;
            seen += kBallLetters[best];
        }
    std::string planned;
    for (const char* row : kBoard) planned += row;
    ASSERT_EQ(seen, planned) << "the board differs from the one the script was planned on";

    // Each removal scores 5 n (n + 1): 4, 5, 5 and 5 balls; Triangle costs 500; then the pair it found.
    for (const auto& p : kPanel) {
        EXPECT_TRUE(screen.shows(frames[p.frame], p.score, 374, 22, 255)) << "score at frame " << p.frame;
        EXPECT_TRUE(screen.shows(frames[p.frame], p.bricks, 374, 102, 255)) << "bricks at frame " << p.frame;
    }
    EXPECT_TRUE(screen.shows(frames[kFirstGameOverFrame], "000", 390, 142, 255)) << "the countdown ran out";

    // On the game-over screen the board darkens by one step a frame: ball (0, 7) at the keyboard's frame.
    const int fade = 254 - (kKeyboardShot - kFirstGameOverFrame);
    const uint32_t corner = frames[kKeyboardShot].at(128 + 16, 8 + 32 * 7 + 16);
    EXPECT_LE(distance(corner, balls[0].at(16, 16), fade), 6) << std::hex << corner;

    // The keyboard lies at (165, 82): its highlighted middle-left cell, opaque, at (165, 82 + 43).
    const Picture highlight = loadPicture(stage.file("graphics/keys_s.png"), 192, 192);
    ASSERT_FALSE(highlight.pixels.empty());
    int opaque = 0;
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            const uint32_t texel = highlight.at(i, 64 + j);
            if (channel(texel, 3) != 255) continue;
            ++opaque;
            EXPECT_LE(distance(frames[kKeyboardShot].at(165 + i, 82 + 43 + j), texel), 3) << i << "," << j;
        }
    EXPECT_GT(opaque, 0);

    // KOK with 80 points at place 5 of COLOR; the tenth entry is gone; CLASSIC's half unchanged.
    const std::string after = readBytes(stage.file("GAME_Kokmelo/highscore.dat"));
    ASSERT_EQ(after.size(), 240u);
    EXPECT_EQ(after.substr(0, 120), std::string(before.begin(), before.begin() + 120));
    std::vector<uint8_t> colorAfter = highscoreHalf({200, 150, 100, 90, 80, 70, 60, 40, 30, 20}, "XYZ");
    std::memcpy(colorAfter.data() + 4 * 12 + 4, "KOK", 4);
    for (int i = 5; i < 10; ++i) colorAfter[i * 12 + 8] = uint8_t(i); // the moved entries keep their old place
    EXPECT_EQ(after.substr(120), std::string(colorAfter.begin(), colorAfter.end()));
}

} // namespace
