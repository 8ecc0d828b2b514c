// What a player hears: each game event plays its samples in the block of sound that follows its frame, and nothing
// else sounds. Both games run inside the test against a virtual console whose headless audio output is captured;
// the capture is then read event by event and matched against the staged samples.
#include "game/classic_rules.h"
#include "game/color_rules.h"
#include "game/play_screen.h"
#include "frontend/highscore.h"
#include "gfx/temp_dir.h"
#include "gfx/texture_cache.h"
#include "platform/music.h"
#include "settings/sound_volumes.h"
#include "platform/sound.h"
#include "virtual_console.h"
#include "wav_file.h"

#include "device/backend.h"
#include "pspctrl.h"
#include "pspgu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The three samples, as bits of the set a frame's events play.
enum Heard : unsigned { BrickDrop = 1, NewLevel = 2, Lines = 4 };
const char* const kSampleFiles[] = {"brick_drop.wav", "new_level.wav", "lines.wav"};
constexpr int kSampleCount = 3;

std::string describe(unsigned heard) {
    std::string names;
    for (int i = 0; i < kSampleCount; ++i)
        if (heard & (1u << i)) names += (names.empty() ? "" : " + ") + std::string(kSampleFiles[i]);
    return names.empty() ? "nothing" : names;
}

std::string stagedData() { return std::string(std::getenv("KOKMELO_BUILD")) + "/stage/GAME_Kokmelo"; }

// --- CLASSIC: a well prepared for the event, the piece one row above where it locks --------------------------------

void emptyWell() {
    for (int row = 0; row < kWellRows; ++row)
        for (int column = 0; column < kWellColumns; ++column) gridCell(column + kWellFirstColumn, row) = {0, CellPlain};
}

// Rows from the bottom filled with bricks but for the given well columns; the piece (a template index) placed at
// (x, y), gravity held off so that only the test's Down moves it.
void prepareWell(int filledRows, std::vector<int> gaps, int pieceIndex, int x, int y) {
    emptyWell();
    for (int row = kWellRows - filledRows; row < kWellRows; ++row)
        for (int column = 0; column < kWellColumns; ++column)
            if (std::find(gaps.begin(), gaps.end(), column) == gaps.end())
                gridCell(column + kWellFirstColumn, row) = {1 + column % 7, CellPlain};
    ClassicGame& game = classicGame();
    game.currentPiece = pieceTemplates[pieceIndex];
    game.currentPiece.x = x;
    game.currentPiece.y = y;
    game.fallCountdown = 100000;
}

// The O piece (index 1) resting on the floor in well columns 0 and 1 of rows 14 and 15; the I piece (index 0)
// standing in well column 0, rows 12 to 15.
void squareOnRows(int filledRows) { prepareWell(filledRows, {0, 1}, 1, 0, 14); }
void barOnRows(int filledRows) { prepareWell(filledRows, {0}, 0, -1, 12); }

// --- COLOR: a board without a move but for the pairs given ------------------------------------------------------

// Balls 8 and 9 alternating, a pair of 10 at the cursor's start cell (3, 3) and its east neighbour when asked, and
// always a pair of 11 in a corner, so that the game goes on whatever a refill brings.
void prepareBoard(bool pairAtCursor) {
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) boardCell(b, row) = {kFirstBall + (b + row) % 2, CellPlain};
    boardCell(0, 7).type = boardCell(1, 7).type = 11;
    if (pairAtCursor) boardCell(3, 3).type = boardCell(4, 3).type = 10;
}

// One event: in the game's frame numbered frame (1 for the first frame after the game starts), the world prepared by
// setUp, the buttons pressed; what must be heard.
struct SoundEvent {
    const char* name;
    int game; // 0 CLASSIC, 1 COLOR
    int frame;
    std::function<void()> setUp;
    ButtonMask buttons;
    unsigned heard;
};

// The events of both games, in the order they are played.
const SoundEvent kEvents[] = {
    {"a piece locks", 0, 60, [] { squareOnRows(0); }, PSP_CTRL_DOWN, BrickDrop},
    {"one row", 0, 150, [] { squareOnRows(1); }, PSP_CTRL_DOWN, BrickDrop | Lines},
    {"two rows", 0, 240, [] { squareOnRows(2); }, PSP_CTRL_DOWN, BrickDrop | Lines},
    {"three rows", 0, 330, [] { barOnRows(3); }, PSP_CTRL_DOWN, BrickDrop | Lines},
    {"four rows", 0, 420, [] { barOnRows(4); }, PSP_CTRL_DOWN, BrickDrop | Lines},
    {"CLASSIC level rise", 0, 510, [] { classicGame().levelFrames = 3599; }, 0, NewLevel},
    // COLOR's countdown is 20 seconds at level 1: a removal every 1200 frames keeps the game going until its
    // level rises with the 3600th frame.
    {"COLOR removal", 1, 300, [] { prepareBoard(true); }, PSP_CTRL_CROSS, Lines},
    {"COLOR removal again", 1, 1400, [] { prepareBoard(true); }, PSP_CTRL_CROSS, Lines},
    {"COLOR removal once more", 1, 2500, [] { prepareBoard(true); }, PSP_CTRL_CROSS, Lines},
    {"COLOR level rise", 1, 3600, [] {}, 0, NewLevel},
};

class SoundsByEvent : public ::testing::Test {
protected:
    void SetUp() override {
        loadHighscores(dir_.path().c_str());
        sceGuInit();
        ASSERT_EQ(initSound(), 1);
    }
    void TearDown() override {
        shutdownSound();
        sceGuTerm();
        freeAllDebris();
    }

    // One frame of the play screen inside a display list of its own, then the vertical blank.
    bool frame(ButtonMask buttons) {
        sceGuStartSized(GU_DIRECT, list_, sizeof list_);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, 512);
        sceGuScissor(0, 0, 480, 272);
        const bool left = playScreenFrame(buttons, &cache_);
        musicFrame();
        sceGuFinish();
        sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
        console_.runFrames(1);
        return left;
    }

    // Plays both games' events (with each game's theme behind them when withMusic), then reads the capture and the
    // staged samples; eventBlank gets the vertical blank before each event's frame.
    void playEvents(bool withMusic, std::vector<int64_t>& eventBlank, WavData& capture,
                    std::vector<std::vector<int16_t>>& samples) {
        const std::string data = stagedData();
        if (withMusic) loadMusic(data.c_str());
        int game = -1, gameFrame = 0;
        testing::internal::CaptureStdout(); // the empty texture cache says so at every sprite
        for (const SoundEvent& e : kEvents) {
            if (e.game != game) {
                if (game >= 0) {
                    for (int i = 0; i < 120; ++i) ASSERT_FALSE(frame(0)); // the last sound plays out before the pause
                    ASSERT_FALSE(frame(PSP_CTRL_START)); // and the game is left from the pause screen
                    ASSERT_TRUE(frame(PSP_CTRL_CIRCLE));
                }
                game = e.game;
                setGameType(game);
                startGame(data.c_str());
                if (withMusic) playSong(game == 0 ? Song::Classic : Song::Color);
                if (game == 0) classicGame().fallCountdown = 100000;
                if (game == 1) prepareBoard(false);
                gameFrame = 1;
            }
            for (; gameFrame < e.frame; ++gameFrame) ASSERT_FALSE(frame(0)) << "before " << e.name;
            e.setUp();
            eventBlank.push_back(console_.frames());
            ASSERT_FALSE(frame(e.buttons)) << e.name;
            ++gameFrame;
        }
        for (int i = 0; i < 120; ++i) frame(0); // the last sound plays out
        frame(PSP_CTRL_START); // the game left, its samples freed
        frame(PSP_CTRL_CIRCLE);
        if (withMusic) freeMusic();
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("Couldn't load"), std::string::npos);
        ASSERT_TRUE(console_.finish());
        ASSERT_TRUE(readWav(dir_.file("capture.wav"), capture));
        for (const char* file : kSampleFiles) {
            WavData wav;
            ASSERT_TRUE(readWav(data + "/Samples/" + file, wav)) << file;
            samples.push_back(wav.samples);
        }
    }

    TempDir dir_;
    VirtualConsole console_{dir_.file("capture.wav")};
    TextureCache cache_; // empty: the sprites are drawn untextured, which the sound does not mind
    alignas(16) static inline uint32_t list_[64 * 1024];
};

// How far the capture from frame `from` on follows the samples of a set played together: the best likeness over
// the first few frames (a sample's first values may be mixed to silence), and where it starts.
struct Match {
    double likeness = 0;
    int64_t start = -1;
    double loudness = 0; // the capture's level against the samples' own, by least squares
};
Match matchSet(const std::vector<int16_t>& capture, int64_t soundFrom, const std::vector<std::vector<int16_t>>& samples,
               unsigned set) {
    std::vector<int32_t> sum;
    for (int i = 0; i < kSampleCount; ++i) {
        if (!(set & (1u << i))) continue;
        if (sum.size() < samples[i].size()) sum.resize(samples[i].size(), 0);
        for (size_t k = 0; k < samples[i].size(); ++k) sum[k] += samples[i][k];
    }
    std::vector<int16_t> mix(sum.size());
    for (size_t k = 0; k < sum.size(); ++k) mix[k] = int16_t(sum[k] / kSampleCount);
    Match best{-1, soundFrom};
    for (int64_t start = soundFrom - 8; start <= soundFrom; ++start) {
        const double l = likeness(capture, start, mix);
        if (l > best.likeness) best = {l, start};
    }
    double both = 0, own = 0;
    for (size_t k = 0; k < sum.size() && 2 * (best.start + int64_t(k)) < int64_t(capture.size()); ++k) {
        both += double(capture[2 * (best.start + k)]) * sum[k];
        own += double(sum[k]) * sum[k];
    }
    best.loudness = own > 0 ? both / own : 0;
    return best;
}

// Where the samples of a set played together fit the capture best, among the starts in [from, to).
Match findSet(const std::vector<int16_t>& capture, int64_t from, int64_t to,
              const std::vector<std::vector<int16_t>>& samples, unsigned set) {
    Match best;
    for (int64_t start = from + 8; start < to + 8; start += 9) {
        const Match m = matchSet(capture, start, samples, set);
        if (m.likeness > best.likeness) best = m;
    }
    return best;
}

int64_t longest(const std::vector<std::vector<int16_t>>& samples, unsigned set) {
    size_t length = 0;
    for (int i = 0; i < kSampleCount; ++i)
        if (set & (1u << i)) length = std::max(length, samples[i].size());
    return int64_t(length);
}

TEST_F(SoundsByEvent, EachSampleStartsInTheBlockAfterItsEventAndNothingElseSounds) {
    std::vector<int64_t> eventBlank;
    WavData capture;
    std::vector<std::vector<int16_t>> samples;
    playEvents(false, eventBlank, capture, samples);
    if (HasFatalFailure()) return;
    const auto& events = kEvents;

    int64_t quietFrom = 0; // where the sound of the event before has ended
    for (size_t i = 0; i < std::size(events); ++i) {
        const SoundEvent& e = events[i];
        SCOPED_TRACE(e.name);
        // The frame's sound goes into the first block queued after it: the output then reaches between one and
        // two blocks past the frame's vertical blank.
        const int64_t blank = eventBlank[i] * VirtualConsole::kFrameAudio;
        const int64_t heardFrom = firstSoundFrame(capture.samples, quietFrom);
        ASSERT_NE(heardFrom, -1) << "nothing heard";
        ASSERT_GT(heardFrom, blank) << "a sound before the event's frame, at audio frame " << heardFrom;
        ASSERT_LE(heardFrom, blank + 2 * VirtualConsole::kBlock + 8) << "nothing heard in the frame's block";

        // The set of samples that the capture follows best must be the event's own.
        unsigned bestSet = 0;
        Match best;
        for (unsigned set = 1; set < (1u << kSampleCount); ++set) {
            const Match m = matchSet(capture.samples, heardFrom, samples, set);
            if (m.likeness > best.likeness) best = m, bestSet = set;
        }
        EXPECT_EQ(describe(bestSet), describe(e.heard)) << "likeness " << best.likeness;
        const Match own = matchSet(capture.samples, heardFrom, samples, e.heard);
        EXPECT_GT(own.likeness, 0.95);
        EXPECT_GT(own.start, blank + VirtualConsole::kBlock) << "started before the frame's block";
        EXPECT_LE(own.start, blank + 2 * VirtualConsole::kBlock);
        // Every sample plays at full volume, which the mixer of eight voices brings to about a quarter of the
        // sample's own level (63/256); a sample played more softly stands out.
        EXPECT_NEAR(own.loudness, 63.0 / 256, 0.005);
        quietFrom = own.start + longest(samples, e.heard);
    }
    EXPECT_EQ(firstSoundFrame(capture.samples, quietFrom), -1) << "a sound after the last event";
}

// Over each game's theme at the music's default volume, every event's samples are still what the capture follows
// best, where they start.
TEST_F(SoundsByEvent, EachSampleIsHeardOverItsGamesTheme) {
    device::setAudioVolumes(kDefaultMusicVolume, kDefaultEffectsVolume);
    std::vector<int64_t> eventBlank;
    WavData capture;
    std::vector<std::vector<int16_t>> samples;
    playEvents(true, eventBlank, capture, samples);
    device::setAudioVolumes(100, 100);
    if (HasFatalFailure()) return;

    EXPECT_LT(firstSoundFrame(capture.samples), VirtualConsole::kBlock * 3) << "no music";
    for (size_t i = 0; i < std::size(kEvents); ++i) {
        const SoundEvent& e = kEvents[i];
        SCOPED_TRACE(e.name);
        const int64_t blank = eventBlank[i] * VirtualConsole::kFrameAudio;
        const int64_t blockAfter = blank + VirtualConsole::kBlock;
        const Match own = findSet(capture.samples, blockAfter, blockAfter + VirtualConsole::kBlock + 8, samples, e.heard);
        EXPECT_GT(own.likeness, 0.8);
        unsigned bestSet = 0;
        Match best;
        for (unsigned set = 1; set < (1u << kSampleCount); ++set) {
            const Match m = matchSet(capture.samples, own.start, samples, set);
            if (m.likeness > best.likeness) best = m, bestSet = set;
        }
        EXPECT_EQ(describe(bestSet), describe(e.heard)) << "likeness " << best.likeness;
    }
}

} // namespace
