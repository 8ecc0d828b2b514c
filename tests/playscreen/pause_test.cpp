// The play screen's frame: the pause screen freezes the game and silences the sound, and leaving from it abandons
// a name entry without storing it.
#include "frontend/highscore.h"
#include "frontend/text.h"
#include "game/game_over.h"
#include "game/pause.h"
#include "game/play_screen.h"
#include "gfx/temp_dir.h"
#include "gfx/texture_cache.h"
#include "platform/sound.h"
#include "sound/virtual_console.h"

#include "pspctrl.h"
#include "pspgu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(StepPause, StartPausesCrossResumesCircleLeaves) {
    struct Case {
        bool paused;
        ButtonMask buttons;
        bool pausedAfter, frozen, leave;
    };
    const Case cases[] = {
        {false, 0, false, false, false},
        {false, PSP_CTRL_CROSS, false, false, false}, // Cross goes to the game
        {false, PSP_CTRL_START, true, true, false},
        {false, PSP_CTRL_START | PSP_CTRL_CROSS, false, true, false}, // paused and resumed, the game skips the frame
        {false, PSP_CTRL_START | PSP_CTRL_CIRCLE, false, true, true},
        {true, 0, true, true, false},
        {true, PSP_CTRL_START, true, true, false}, // Start while paused changes nothing
        {true, PSP_CTRL_SQUARE | PSP_CTRL_DOWN, true, true, false},
        {true, PSP_CTRL_CROSS, false, true, false},
        {true, PSP_CTRL_CIRCLE, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paused " << c.paused << ", buttons 0x" << std::hex << c.buttons);
        bool paused = c.paused;
        const PauseStep step = stepPause(paused, c.buttons);
        EXPECT_EQ(paused, c.pausedAfter);
        EXPECT_EQ(step.frozen, c.frozen);
        EXPECT_EQ(step.leave, c.leave);
    }
}

// A console whose stick and buttons the test sets, and which notes every switch of the sound output.
class TestConsole : public VirtualConsole {
public:
    using VirtualConsole::VirtualConsole;
    device::PadState next;
    std::vector<bool> switches;
    device::PadState pad() override { return next; }
    void audioPlaying(bool playing) override {
        switches.push_back(playing);
        VirtualConsole::audioPlaying(playing);
    }
};

// The frame functions draw into an open display list, as inside the menu's frame.
class PlayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadHighscores(dir_.path().c_str());
        sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
        sceGuInit();
        sceGuStartSized(GU_DIRECT, list_, sizeof list_);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, 512);
        sceGuScissor(0, 0, 480, 272);
        // The drawers keep the cache they were last handed; a game-over frame called directly must find this one.
        setGameTextCache(&cache_);
    }
    void TearDown() override {
        sceGuFinish();
        sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
        sceGuTerm();
        if (soundStarted_) shutdownSound();
    }
    void startConsole(bool hasAudioDevice) {
        console_ = std::make_unique<TestConsole>(dir_.file("capture.wav"), hasAudioDevice);
    }
    int startSound() {
        soundStarted_ = true;
        return initSound();
    }
    bool frame(ButtonMask buttons) { return playScreenFrame(buttons, &cache_); }
    // Lets the controller be sampled with these buttons and this stick, then runs one game-over frame (the buttons
    // also handed in, as by the main flow).
    bool gameOverFrame(NameEntry& entry, int place, uint32_t buttons, uint8_t x = 128, uint8_t y = 128) {
        console_->next = {buttons, x, y};
        console_->runFrames(1);
        return gameOverStep(0, 5000, place, buttons, gameOverFramesShown_, entry);
    }

    TempDir dir_;
    TextureCache cache_;
    // Past the screen's first second, when it takes buttons, unless a test starts it afresh.
    int32_t gameOverFramesShown_ = kGameOverWaitFrames;
    std::unique_ptr<TestConsole> console_;
    alignas(16) static inline uint32_t list_[64 * 1024];

private:
    bool soundStarted_ = false;
};

TEST_F(PlayScreenTest, SoundStopsWhilePausedAndComesBackOnResumeOrExit) {
    startConsole(true);
    ASSERT_EQ(startSound(), 1);
    console_->switches.clear();
    setGameType(0);
    struct Step {
        ButtonMask buttons;
        bool leaves;
        std::vector<bool> switches;
    };
    const Step steps[] = {
        {PSP_CTRL_START, false, {false}},
        {PSP_CTRL_START, false, {}},
        {PSP_CTRL_CROSS, false, {true}},
        {PSP_CTRL_START | PSP_CTRL_CROSS, false, {}},
        {PSP_CTRL_START, false, {false}},
        // Leaving turns the sound back on too, or the next game would be silent.
        {PSP_CTRL_CIRCLE, true, {true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "buttons 0x" << std::hex << s.buttons);
        console_->switches.clear();
        EXPECT_EQ(frame(s.buttons), s.leaves);
        EXPECT_EQ(console_->switches, s.switches);
    }
}

TEST_F(PlayScreenTest, PausingWithoutSoundIsHarmless) {
    startConsole(false);
    testing::internal::CaptureStdout();
    ASSERT_EQ(startSound(), 4);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(frame(PSP_CTRL_START));
    EXPECT_FALSE(frame(PSP_CTRL_CROSS));
    EXPECT_FALSE(frame(PSP_CTRL_START));
    EXPECT_TRUE(frame(PSP_CTRL_CIRCLE));
    EXPECT_TRUE(console_->switches.empty());
}

TEST_F(PlayScreenTest, LeavingDuringANameEntryStoresNothingAndTheNextEntryStartsAfresh) {
    startConsole(true);
    setGameType(0);
    const HighscoreEntry before = highscoreEntry(3, 0);
    NameEntry entry;
    EXPECT_FALSE(gameOverFrame(entry, 3, 0));
    EXPECT_STREQ(entry.entry.name, "AAA");
    // The stick to the top-left cell; Cross types its "b" (the keyboard's images are not here: typed blind).
    EXPECT_FALSE(gameOverFrame(entry, 3, PSP_CTRL_CROSS, 0, 0));
    EXPECT_STREQ(entry.entry.name, "BAA");
    EXPECT_EQ(entry.cursor, 1);

    EXPECT_FALSE(frame(PSP_CTRL_START)); // Start on the game-over screen pauses too
    EXPECT_TRUE(frame(PSP_CTRL_CIRCLE));
    const HighscoreEntry after = highscoreEntry(3, 0);
    EXPECT_EQ(after.score, before.score);
    EXPECT_STREQ(after.name, before.name);

    EXPECT_FALSE(gameOverFrame(entry, 2, 0));
    EXPECT_STREQ(entry.entry.name, "AAA");
    EXPECT_EQ(entry.cursor, 0);
    EXPECT_EQ(entry.entry.place, 2);
    // Typed and confirmed with Down, the name is stored this time.
    EXPECT_FALSE(gameOverFrame(entry, 2, PSP_CTRL_SQUARE, 255, 255)); // "x"
    EXPECT_FALSE(gameOverFrame(entry, 2, 0));
    EXPECT_TRUE(gameOverFrame(entry, 2, PSP_CTRL_DOWN));
    EXPECT_STREQ(highscoreEntry(2, 0).name, "XAA");
    EXPECT_EQ(highscoreEntry(2, 0).score, 5000u);
}

// The main flow hands a button over only as it repeats or is let go; while it is down the screen sees it on the
// controller alone.
TEST_F(PlayScreenTest, TheGameOverScreenWaitsForItsFirstSecondAndThenForTheButtonsToRest) {
    startConsole(true);
    struct Frames {
        uint32_t held, handed;
        int count;
    };
    const auto run = [&](NameEntry& entry, int place, const std::vector<Frames>& frames) {
        for (const Frames& f : frames)
            for (int i = 0; i < f.count; ++i) {
                console_->next = {f.held, 128, 128};
                console_->runFrames(1);
                ASSERT_FALSE(gameOverStep(0, 5000, place, f.handed, gameOverFramesShown_, entry))
                    << "held 0x" << std::hex << f.held << ", handed 0x" << f.handed;
            }
    };
    NameEntry entry;
    // SORRY: Cross held through the first second and half a second more, then repeating, leaves nothing; let go
    // for the quiet stretch, a new Cross leaves.
    gameOverFramesShown_ = 0;
    run(entry, 0,
        {{PSP_CTRL_CROSS, 0, kGameOverWaitFrames + 30}, {PSP_CTRL_CROSS, PSP_CTRL_CROSS, 1},
         {0, 0, kGameOverQuietFrames - 1}});
    EXPECT_FALSE(gameOverFrame(entry, 0, PSP_CTRL_CROSS)) << "a frame short of the quiet stretch";
    run(entry, 0, {{0, 0, kGameOverQuietFrames}});
    EXPECT_TRUE(gameOverFrame(entry, 0, PSP_CTRL_CROSS));

    // WELL DONE: Down mashed (5 frames down, 3 up) for two seconds neither confirms nor types; let go for the quiet
    // stretch, a typed letter and Down store the name.
    gameOverFramesShown_ = 0;
    std::vector<Frames> mash;
    for (int i = 0; i < 15; ++i) mash.insert(mash.end(), {{PSP_CTRL_DOWN, 0, 5}, {0, PSP_CTRL_DOWN, 1}, {0, 0, 2}});
    mash.push_back({0, 0, kGameOverQuietFrames});
    run(entry, 4, mash);
    EXPECT_STREQ(entry.entry.name, "AAA");
    EXPECT_NE(highscoreEntry(4, 0).score, 5000u);
    EXPECT_FALSE(gameOverFrame(entry, 4, PSP_CTRL_CROSS, 0, 0)); // "b"
    EXPECT_FALSE(gameOverFrame(entry, 4, 0));
    EXPECT_TRUE(gameOverFrame(entry, 4, PSP_CTRL_DOWN));
    EXPECT_STREQ(highscoreEntry(4, 0).name, "BAA");
    EXPECT_EQ(highscoreEntry(4, 0).score, 5000u);
}

} // namespace
