// CLASSIC through the real host and module file, headless: scripted games read off saved frames, the audio capture
// and the highscore file.
#include "run_kokmelo.h"
#include "menu/screen_text.h"
#include "sound/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every script starts the clock here, so every game is dealt the same pieces.
constexpr uint64_t kStartTick = 63902822400000000ull;
// Each piece gets a slot of this many frames: its taps, the drop, and time for the longest drop to land.
constexpr int kSlotFrames = 72;

// A script that leaves the intro with Start, taps its way through the menu (taps four frames apart, held for two)
// and starts a game with the last tap. A tap pressed at frame F reaches the game in the frame after vertical blank
// F + 2 (the release), and the picture saved at F + 3 is the first to show it.
class GameScript {
public:
    explicit GameScript(const std::vector<std::string>& menuTaps) {
        text_ = "TICK " + std::to_string(kStartTick) + "\n0 -\n5 START\n7 -\n";
        int frame = 11;
        for (const std::string& buttons : menuTaps) {
            tap(frame, buttons);
            frame += 4;
        }
        firstGameFrame_ = frame - 4 + 3;
        nextSlot_ = firstGameFrame_ + 2;
    }
    // The frame after the vertical blank that starts the game runs its first frame.
    int firstGameFrame() const { return firstGameFrame_; }

    GameScript& tap(int frame, const std::string& buttons, const std::string& stick = "") {
        const std::string rest = stick.empty() ? "" : " 128 128";
        text_ += std::to_string(frame) + " " + buttons + (stick.empty() ? "" : " " + stick) + "\n";
        text_ += std::to_string(frame + 2) + " -" + rest + "\n";
        return *this;
    }
    // The next falling piece: turned (Cross per quarter turn forwards, R for three), moved, and dropped with Up.
    GameScript& piece(int turns, int shift) {
        std::vector<std::string> taps(turns == 3 ? 1 : turns, turns == 3 ? "R" : "CROSS");
        taps.insert(taps.end(), std::abs(shift), shift > 0 ? "RIGHT" : "LEFT");
        taps.push_back("UP");
        for (size_t i = 0; i < taps.size(); ++i) tap(nextSlot_ + 4 * int(i), taps[i]);
        nextSlot_ += kSlotFrames;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    int firstGameFrame_ = 0;
    int nextSlot_ = 0;
};

// Level 9 chosen in the LEVEL submenu, back to START and started.
const std::vector<std::string> kLevelNineStart = {"DOWN", "DOWN", "CROSS", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN",
                                                  "DOWN", "DOWN", "DOWN", "CROSS", "UP",   "UP",   "CROSS"};
const std::vector<std::string> kLevelOneStart = {"CROSS"};

struct GameRun {
    KokmeloRun run;
    std::map<int, Picture> frames;
    std::vector<int16_t> audio; // interleaved left, right at 44100 Hz, empty without a capture
};

std::vector<int16_t> readWavSamples(const std::string& path) {
    WavData wav;
    return readWav(path, wav) ? wav.samples : std::vector<int16_t>{};
}

GameRun runGame(const StagedFolder& stage, const GameScript& script, int frames, const std::vector<int>& shots,
                bool captureAudio = false) {
    std::vector<std::string> args = {"--headless", "--input", stage.write("script.txt", script.text()), "--frames",
                                     std::to_string(frames)};
    for (int shot : shots)
        args.insert(args.end(), {"--screenshot", std::to_string(shot) + ":" + stage.file(std::to_string(shot) + ".png")});
    // The effects are read off the capture alone: the music, which has tests of its own, stays off.
    if (captureAudio) args.insert(args.end(), {"--audio-capture", stage.file("capture.wav"), "--no-music"});
    GameRun result{runKokmelo(stage, args), {}, {}};
    for (int shot : shots) result.frames[shot] = loadPicture(stage.file(std::to_string(shot) + ".png"), 480, 272);
    if (captureAudio) result.audio = readWavSamples(stage.file("capture.wav"));
    return result;
}

int channel(uint32_t pixel, int c) { return int((pixel >> (8 * c)) & 0xFF); }

// Reads the well off a frame: the brick in each cell by the colour of the cell's middle pixel, '.' where the
// background shows, '?' for anything else.
class WellReader {
public:
    explicit WellReader(const StagedFolder& stage) : background_(ScreenText(stage).background()) {
        for (const char* name : {"blue", "green", "lime", "orange", "red", "pink", "yellow"})
            bricks_.push_back(loadPicture(stage.file(std::string("GAME_Kokmelo/Textures/brick_") + name + ".png"), 16,
                                          16));
    }

    // The bricks at the given brightness (the well darkens at game over); the falling piece reads like the rest.
    std::vector<std::string> read(const Picture& frame, int brightness = 255) const {
        std::vector<std::string> rows;
        for (int row = 0; row < 16; ++row) {
            std::string line;
            for (int column = 0; column < 14; ++column) {
                const int x = 128 + 16 * column + 8, y = 8 + 16 * row + 8;
                line += cellAt(frame.at(x, y), background_.at(x, y), brightness);
            }
            rows.push_back(line);
        }
        return rows;
    }

private:
    char cellAt(uint32_t pixel, uint32_t background, int brightness) const {
        if (distance(pixel, background, 255) <= 4) return '.';
        for (size_t type = 0; type < bricks_.size(); ++type)
            if (distance(pixel, bricks_[type].at(8, 8), brightness) <= 4) return "IOLJSZT"[type];
        return '?';
    }
    static int distance(uint32_t pixel, uint32_t texel, int brightness) {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(channel(pixel, c) - channel(texel, c) * brightness / 255));
        return largest;
    }

    Picture background_;
    std::vector<Picture> bricks_;
};

std::vector<std::string> emptyRows(int count) { return std::vector<std::string>(count, std::string(14, '.')); }
std::vector<std::string> well(std::vector<std::string> bottom) {
    std::vector<std::string> rows = emptyRows(16 - int(bottom.size()));
    rows.insert(rows.end(), bottom.begin(), bottom.end());
    return rows;
}

void expectPanel(const ScreenText& screen, const Picture& frame, const std::string& score, const std::string& level,
                 const std::string& lines, const std::string& time, const std::string& where) {
    const struct {
        std::string text;
        int x, y;
    } panel[] = {{"SCORE", 374, 2}, {score, 374, 22}, {"LEVEL", 374, 42}, {level, 398, 62},
                 {"LINES", 374, 82}, {lines, 374, 102}, {"TIME", 382, 122}, {time, 374, 142}};
    for (const auto& line : panel) EXPECT_TRUE(screen.shows(frame, line.text, line.x, line.y, 255)) << where;
}

// The first stereo frame at or after from whose left or right sample is not silent; -1 if none before to.
long firstSound(const std::vector<int16_t>& audio, long from, long to) {
    const int64_t frame = firstSoundFrame(audio, from);
    return frame >= to ? -1 : long(frame);
}

// Audio frames from the start of the capture to the start of the game frame after vertical blank n.
constexpr long kAudioPerFrame = 735; // 44100 / 60
// The output runs up to two blocks of 1024 frames ahead of the console's clock, so a sample played in a frame is
// heard no later than two blocks after that frame begins.
constexpr long kOutputLead = 2 * 1024;

// One entry of "highscore.dat": score, name and place, little-endian.
std::string highscoreEntry(uint32_t score, const char* name, int32_t place) {
    std::string bytes(12, '\0');
    std::memcpy(&bytes[0], &score, 4);
    std::memcpy(&bytes[4], name, 3);
    std::memcpy(&bytes[8], &place, 4);
    return bytes;
}

// The file the menu writes when there is none: CLASSIC's ten entries first, then COLOR's.
std::string defaultHighscores() {
    std::string bytes;
    for (int place = 1; place <= 10; ++place) bytes += highscoreEntry(10000 - 1000 * (place - 1), "PSP", place);
    for (int place = 1; place <= 10; ++place) bytes += highscoreEntry(50000 - 5000 * (place - 1), "PSP", place);
    return bytes;
}

// Level 9 from the menu. The pieces this clock deals, each turned and moved so that six single rows clear (score
// 1079), then dropped straight down until the stack reaches the top.
const std::pair<int, int> kHighscoreGame[] = {
    {3, -6}, {1, -2}, {0, 0}, {1, -7}, {1, -3}, {2, 1},  {1, -5}, {0, 3},  {0, 6}, {2, 6}, {0, 4},
    {2, 2},  {0, 0},  {2, -2}, {1, 3}, {0, 6},  {3, -7}, {2, -4}, {0, -7}, {0, 4}, {1, 1}, {1, -2},
    {3, 5},  {0, 0},  {0, -4}, {0, -7}, {2, 3}, {0, 0},  {0, 0},  {0, 0},  {0, 0}};

TEST(ClassicEndToEnd, AGameFromStartToANameInTheHighscoreFile) {
    StagedFolder stage;
    ScreenText screen(stage);
    WellReader wellReader(stage);
    GameScript script(kLevelNineStart);
    ASSERT_EQ(script.firstGameFrame(), 70);
    for (const auto& [turns, shift] : kHighscoreGame) script.piece(turns, shift);
    // The game ends in the frame after vertical blank 2244. The name goes in once the well has darkened: "k" (stick
    // left, Cross), "o" (stick right, Square), "k" again, then Down stores it.
    script.tap(2420, "CROSS", "0 128").tap(2426, "SQUARE", "255 128").tap(2432, "CROSS", "0 128");
    script.tap(2440, "DOWN");

    // The first piece, a J: R turns it in the frame of the tap (pressed at 72), the first Left moves it in its own
    // (pressed at 76); Up (pressed at 100) starts a drop that steps a row every second frame and locks the J in
    // the frame after vertical blank 127, when an I comes.
    const std::vector<int> shots = {74, 75, 78, 79, 103, 104, 105, 106, 127, 128, 689, 690, 700,
                                    720, 2245, 2246, 2410, 2429, 2441, 2442};
    const GameRun game = runGame(stage, script, 2443, shots, true);
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    const auto wellAt = [&](int shot, int brightness = 255) { return wellReader.read(game.frames.at(shot), brightness); };

    EXPECT_EQ(wellAt(74), well({".......J......", ".......J......", "......JJ......", "..............",
                                "..............", "..............", "..............", "..............",
                                "..............", "..............", "..............", "..............",
                                "..............", "..............", "..............", ".............."}));
    EXPECT_EQ(wellAt(75)[0], "......J.......");
    EXPECT_EQ(wellAt(75)[1], "......JJJ.....");
    EXPECT_EQ(wellAt(78)[1], "......JJJ.....");
    EXPECT_EQ(wellAt(79)[0], ".....J........");
    EXPECT_EQ(wellAt(79)[1], ".....JJJ......");
    // Drop: rows 2, 3, 3, 4 in four frames; the drop's 5 points show at once, each row 1 more.
    const std::pair<int, int> drop[] = {{103, 2}, {104, 3}, {105, 3}, {106, 4}};
    for (const auto& [shot, row] : drop) EXPECT_EQ(wellAt(shot)[row + 1], "JJJ...........") << shot;
    expectPanel(screen, game.frames.at(103), "00007", "09", "00000", "00:00", "the drop's first frame");
    expectPanel(screen, game.frames.at(106), "00009", "09", "00000", "00:00", "two rows into the drop");
    EXPECT_EQ(wellAt(127), well({"J.............", "JJJ..........."}));
    std::vector<std::string> locked = well({"J.............", "JJJ..........."});
    for (int row = 0; row < 4; ++row) locked[row] = "......I.......";
    EXPECT_EQ(wellAt(128), locked);

    // "brick_drop.wav" starts in the frame of the lock.
    const auto brickDrop = readWavSamples(stage.file("GAME_Kokmelo/Samples/brick_drop.wav"));
    ASSERT_FALSE(game.audio.empty());
    ASSERT_FALSE(brickDrop.empty());
    EXPECT_EQ(firstSound(game.audio, 0, 127 * kAudioPerFrame), -1);
    const long onset = firstSound(game.audio, 127 * kAudioPerFrame, 127 * kAudioPerFrame + kOutputLead);
    ASSERT_NE(onset, -1) << "nothing heard in the frame of the lock";
    EXPECT_GT(likeness(game.audio, onset - 1, brickDrop), 0.95);

    // The first full row: the last L fills it, and in the frame of the lock the row bursts (90 points at level 9)
    // and the rest of the well falls a row; the row's bricks, drawn where they stood, then fly out of the well.
    EXPECT_EQ(wellAt(689), well({".ZZ...........", "ZZZZSSSLL...L.", "JZZSS.SSL.T.L.", "JJJIIIISLTTTLL"}));
    expectPanel(screen, game.frames.at(689), "00164", "09", "00000", "00:10", "before the first row");
    std::vector<std::string> cleared = well({".ZZ...........", "ZZZZSSSLL...L.", "JZZSS.SSL.T.L."});
    cleared[0] = cleared[1] = "......L.......";
    cleared[2] = "......LL......";
    cleared[15] = "JJJIIIISLTTTLL";
    EXPECT_EQ(wellAt(690), cleared);
    expectPanel(screen, game.frames.at(690), "00254", "09", "00001", "00:10", "the first row");
    const auto outsideWell = [&](int shot) {
        for (int y = 150; y < 272; ++y)
            for (int x = 0; x < 360; ++x)
                if ((x < 128 || x >= 352 || y >= 264) &&
                    (game.frames.at(shot).at(x, y) & 0xFFFFFF) != (screen.background().at(x, y) & 0xFFFFFF))
                    return true;
        return false;
    };
    EXPECT_FALSE(outsideWell(689));
    EXPECT_TRUE(outsideWell(720)) << "no debris outside the well";

    // The last piece does not fit: the well stands full, without it, and then darkens under the name entry.
    const std::vector<std::string> last = {
        ".......T......", "......TTT.....", "......L.......", "......L.......", "......LL......", "......L.......",
        "......L.......", "......LL......", ".......Z......", "......ZZ......", "......ZT......", "......TTT.....",
        "......OO......", "OOL...OO.JJ...", "OOL...OO.J.J..", "LZZ..LOOLLSSLL"};
    EXPECT_EQ(wellAt(2245), last);
    expectPanel(screen, game.frames.at(2245), "01079", "09", "00006", "00:36", "the last frame of play");
    const auto bottom = [&](int shot, int brightness) { return wellReader.read(game.frames.at(shot), brightness)[15]; };
    EXPECT_EQ(bottom(2246, 254), last[15]);
    EXPECT_EQ(bottom(2410, 96), last[15]);
    expectPanel(screen, game.frames.at(2410), "01079", "09", "00006", "00:36", "the game-over screen");
    for (int shot : {2246, 2410}) {
        const Picture& frame = game.frames.at(shot);
        EXPECT_TRUE(screen.showsOver(frame, "WELL DONE", 168, 22)) << shot;
        EXPECT_TRUE(screen.showsOver(frame, "YOU MADE IT TO", 128, 42)) << shot;
        EXPECT_TRUE(screen.showsOver(frame, "THE HIGHSCORE", 136, 62)) << shot;
        EXPECT_TRUE(screen.showsOver(frame, "AAA", 216, 242)) << shot;
    }
    // The keyboard's top-left corner at (165, 82), opaque while the stick rests: its opaque pixels show as they are
    // (left of and above the centre cell's highlight).
    const Picture keys = loadPicture(stage.file("graphics/keys.png"), 150, 150);
    ASSERT_FALSE(keys.pixels.empty());
    int opaque = 0;
    for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 43; ++x) {
            if (channel(keys.at(x, y), 3) != 255) continue;
            ++opaque;
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(channel(game.frames.at(2410).at(165 + x, 82 + y), c), channel(keys.at(x, y), c), 4)
                    << "keyboard pixel (" << x << ", " << y << ")";
        }
    EXPECT_GT(opaque, 20);

    EXPECT_TRUE(screen.showsOver(game.frames.at(2429), "KOA", 216, 242)) << "two keys typed";
    // The frame that stores the name shows it without the keyboard, whose images are freed in that frame; where
    // the keyboard's corner stood the background shows again.
    EXPECT_TRUE(screen.showsOver(game.frames.at(2441), "KOK", 216, 242)) << "the frame that stores the name";
    for (int y = 82; y < 82 + 43; ++y)
        for (int x = 165; x < 165 + 43; ++x)
            ASSERT_EQ(game.frames.at(2441).at(x, y) & 0xFFFFFF, screen.background().at(x, y) & 0xFFFFFF)
                << "keyboard drawn at (" << x << ", " << y << ") in the frame that frees it";
    EXPECT_TRUE(screen.shows(game.frames.at(2442), "START", 200, 72, 255)) << "back in the menu";

    // The CLASSIC half: nine defaults (10000 down to 2000, "PSP"), then KOK's 1079 in place 10; COLOR's untouched.
    std::string expected = defaultHighscores();
    expected.replace(9 * 12, 12, highscoreEntry(1079, "KOK", 10));
    EXPECT_EQ(readBytes(stage.file("GAME_Kokmelo/highscore.dat")), expected);
}

TEST(ClassicEndToEnd, AScoreThatMissesTheListIsToldSorryAndCrossLeaves) {
    StagedFolder stage;
    ScreenText screen(stage);
    GameScript script(kLevelOneStart);
    // Five pieces dropped straight down fill the middle to the top: 5 + 1 per row each, 60 in all.
    // SORRY takes buttons a second after the game ends.
    for (int piece = 0; piece < 5; ++piece) script.piece(0, 0);
    script.tap(380, "CROSS");

    const GameRun game = runGame(stage, script, 385, {311, 383, 384});
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    const Picture& sorry = game.frames.at(311);
    expectPanel(screen, sorry, "00060", "01", "00000", "00:04", "the SORRY screen");
    const struct {
        const char* text;
        int x, y;
    } lines[] = {{"SORRY", 200, 82}, {"YOU NEED MORE", 136, 122}, {"PRACTICE TO", 152, 142},
                 {"REACH THE", 168, 162}, {"HIGHSCORE", 168, 182}};
    for (const auto& line : lines) EXPECT_TRUE(screen.showsOver(sorry, line.text, line.x, line.y)) << line.text;
    EXPECT_TRUE(screen.showsOver(game.frames.at(383), "SORRY", 200, 82)) << "the frame that reads Cross";
    EXPECT_TRUE(screen.shows(game.frames.at(384), "START", 200, 72, 255)) << "back in the menu";
    EXPECT_EQ(readBytes(stage.file("GAME_Kokmelo/highscore.dat")), defaultHighscores());
}

TEST(ClassicEndToEnd, OnlyCrossLeavesTheSorryScreen) {
    StagedFolder stage;
    ScreenText screen(stage);
    GameScript script(kLevelOneStart);
    for (int piece = 0; piece < 5; ++piece) script.piece(0, 0);
    // The game ends near frame 307; a second and more later every other button is tapped, one after the other.
    const char* const others[] = {"SELECT", "UP", "RIGHT", "DOWN", "LEFT", "L", "R", "TRIANGLE", "CIRCLE", "SQUARE"};
    int frame = 380;
    for (const char* buttons : others) script.tap(frame, buttons), frame += 6;
    const int stillSorry = frame, cross = frame + 4;
    script.tap(cross, "CROSS");

    const GameRun game = runGame(stage, script, cross + 5, {stillSorry, cross + 3, cross + 4});
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    EXPECT_TRUE(screen.showsOver(game.frames.at(stillSorry), "SORRY", 200, 82)) << "after every other button";
    EXPECT_TRUE(screen.showsOver(game.frames.at(cross + 3), "SORRY", 200, 82)) << "the frame that reads Cross";
    EXPECT_TRUE(screen.shows(game.frames.at(cross + 4), "START", 200, 72, 255)) << "back in the menu";
}

// A first drop locks in the frame after vertical blank 49 (level 1, the same clock as above).
constexpr int kFirstLock = 49;

TEST(ClassicEndToEnd, CircleOnThePauseScreenLeavesTheGame) {
    StagedFolder stage;
    ScreenText screen(stage);
    GameScript script(kLevelOneStart);
    script.tap(40, "START").tap(60, "CIRCLE");

    const GameRun game = runGame(stage, script, 66, {43, 63, 64});
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    for (int shot : {43, 63}) {
        const Picture& frame = game.frames.at(shot);
        EXPECT_TRUE(screen.shows(frame, "PAUSE", 200, 82, 255)) << shot;
        EXPECT_TRUE(screen.shows(frame, "X TO CONTINUE", 136, 142, 255)) << shot;
        EXPECT_TRUE(screen.shows(frame, "O TO EXIT", 168, 182, 255)) << shot;
        EXPECT_EQ(screen.ink(frame, 374, 2, 16, 5), "     ") << "nothing of the game while paused";
    }
    EXPECT_TRUE(screen.shows(game.frames.at(64), "START", 200, 72, 255)) << "back in the menu";
}

TEST(ClassicEndToEnd, APauseSilencesTheGameAndCrossResumesIt) {
    StagedFolder stage;
    ScreenText screen(stage);
    GameScript script(kLevelOneStart);
    // A drop locks, Start comes while "brick_drop.wav" sounds, Cross resumes a minute's worth of frames later, and a
    // second drop locks 21 frames after that.
    script.tap(20, "UP").tap(kFirstLock + 1, "START").tap(kFirstLock + 60, "CROSS").tap(kFirstLock + 66, "UP");
    constexpr int kPause = kFirstLock + 3, kResume = kFirstLock + 62, kSecondLock = 138;

    const GameRun game = runGame(stage, script, kSecondLock + 20, {kPause, kPause + 1, kResume + 1, kResume + 2},
                                 true);
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    expectPanel(screen, game.frames.at(kPause), "00018", "01", "00000", "00:00", "the last frame before the pause");
    EXPECT_TRUE(screen.shows(game.frames.at(kPause + 1), "PAUSE", 200, 82, 255));
    EXPECT_TRUE(screen.shows(game.frames.at(kResume + 1), "PAUSE", 200, 82, 255)) << "the frame that reads Cross";
    // The clock stood still: 38 frames of play before the pause, one after, and none counted in between.
    expectPanel(screen, game.frames.at(kResume + 2), "00018", "01", "00000", "00:00", "the first frame after");

    const auto brickDrop = readWavSamples(stage.file("GAME_Kokmelo/Samples/brick_drop.wav"));
    const long onset = firstSound(game.audio, kFirstLock * kAudioPerFrame, kFirstLock * kAudioPerFrame + kOutputLead);
    ASSERT_NE(onset, -1) << "the first lock is not heard";
    // The pause cuts the sample short: what was already sent to the output plays out, then nothing until the frame
    // that reads Cross switches the output on again.
    const long silentFrom = kPause * kAudioPerFrame + kOutputLead + kAudioPerFrame;
    ASSERT_LT(silentFrom, onset + long(brickDrop.size()));
    EXPECT_EQ(firstSound(game.audio, silentFrom, kResume * kAudioPerFrame), -1);
    const long again = firstSound(game.audio, kSecondLock * kAudioPerFrame, kSecondLock * kAudioPerFrame + kOutputLead);
    ASSERT_NE(again, -1) << "no sound after the pause";
    EXPECT_GT(likeness(game.audio, again - 1, brickDrop), 0.95);
}

} // namespace
