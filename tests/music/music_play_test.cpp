// The songs as the game plays them: the real sound library and the staged songs against a virtual console whose
// audio output is captured, read back as a listener would hear it.
#include "music/mod_file.h"
#include "music/music_analysis.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "sound/virtual_console.h"
#include "sound/wav_file.h"
#include "gfx/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kSecond = 44100;
constexpr int64_t kFrameAudio = VirtualConsole::kFrameAudio;
// What the output had queued before a change on the game thread: up to two blocks, and the frame under way.
constexpr int64_t kQueued = 2 * VirtualConsole::kBlock + kFrameAudio;

class MusicPlay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(initSound(), 1); }
    void TearDown() override {
        freeMusic();
        shutdownSound();
    }

    // Loads the songs of the data folder; what the loads printed.
    static std::string load(const std::string& dataFolder) {
        testing::internal::CaptureStdout();
        loadMusic(dataFolder.c_str());
        return testing::internal::GetCapturedStdout();
    }
    static void loadStaged() {
        ASSERT_EQ(load(std::string(std::getenv("KOKMELO_BUILD")) + "/stage/GAME_Kokmelo"), "") << "every song loads";
    }

    // Frames of the game thread: the music's frame, then the vertical blank.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            musicFrame();
            console_.runFrames(1);
        }
    }
    // The audio frame at which the output stands at the present vertical blank.
    int64_t now() const { return console_.frames() * kFrameAudio; }
    std::vector<int16_t> capture() {
        EXPECT_TRUE(console_.finish());
        WavData wav;
        EXPECT_TRUE(readWav(dir_.file("capture.wav"), wav));
        return wav.samples;
    }

    TempDir dir_;
    VirtualConsole console_{dir_.file("capture.wav")};
};

TEST_F(MusicPlay, TheTempoSetsTheBeatAndHoldsWhereTheThemeLoops) {
    loadStaged();
    playSong(Song::Classic);
    frames(12 * 60);
    const int64_t raised = now();
    setSongTempo(126);
    frames(12 * 60);
    const int64_t fastest = now();
    setSongTempo(174);
    // A pass of the theme lasts at most 120 s at its own 120 beats a minute, so at most 83 s at 174.
    frames(95 * 60);
    const int64_t end = now();
    const std::vector<int16_t> audio = capture();

    const double own = beatPeriod(audio, kSecond, raised, 60.0 / 120);
    EXPECT_NEAR(own, 60.0 / 120, 0.002);
    EXPECT_NEAR(own / beatPeriod(audio, raised + kSecond, fastest, 60.0 / 126), 126.0 / 120, 0.005);
    EXPECT_NEAR(beatPeriod(audio, end - 10 * kSecond, end, 60.0 / 174), 60.0 / 174, 0.002) << "after the loop";
}

TEST_F(MusicPlay, ThePauseIsSilentAndStartsNothing) {
    loadStaged();
    playSong(Song::Title);
    frames(180);
    setSoundOutput(false);
    const int64_t paused = now();
    playSong(Song::Classic); // asked for during the pause: it waits
    frames(120);
    EXPECT_FALSE(soundOutputOn());
    const int64_t resumed = now();
    setSoundOutput(true);
    frames(120);
    const std::vector<int16_t> audio = capture();

    EXPECT_GT(rmsDbfs(audio, kSecond, paused), -40) << "music before the pause";
    EXPECT_TRUE(allZero(audio, paused + kQueued, resumed));
    EXPECT_GT(rmsDbfs(audio, resumed + kSecond, now()), -40) << "music after the pause";
}

TEST_F(MusicPlay, StoppingLeavesNothingRinging) {
    loadStaged();
    playSong(Song::Classic);
    frames(180);
    playSong(Song::None);
    const int64_t stopped = now() + (kMusicFadeFrames + 4) * kFrameAudio + kQueued;
    frames(120);
    const std::vector<int16_t> audio = capture();
    EXPECT_TRUE(allZero(audio, stopped, now()));
}

TEST_F(MusicPlay, AJingleEndsInSilence) {
    loadStaged();
    struct Heard {
        Song jingle;
        int64_t started = 0, ended = -1, quietTo = 0;
    };
    Heard heard[] = {{Song::GameOver}, {Song::Highscore}};
    for (Heard& h : heard) {
        playSong(h.jingle);
        h.started = now();
        for (int frame = 0; frame < 6 * 60 && h.ended < 0; ++frame) {
            frames(1);
            if (songEnded()) h.ended = now();
        }
        frames(60);
        h.quietTo = now();
        playSong(Song::None);
        frames(1);
    }
    const std::vector<int16_t> audio = capture();
    for (const Heard& h : heard) {
        SCOPED_TRACE(int(h.jingle));
        ASSERT_GT(h.ended, 0) << "the jingle never ends";
        // Its last row comes half a second before the end is reported, when what still rings is stopped.
        const double seconds = double(h.ended - h.started) / kSecond - 0.5;
        EXPECT_GE(seconds, 1.9);
        EXPECT_LE(seconds, 4.1);
        EXPECT_GT(rmsDbfs(audio, h.started + kQueued, h.started + kSecond), -40) << "the jingle is heard";
        EXPECT_LT(rmsDbfs(audio, h.ended - 10 * kFrameAudio, h.ended), -60) << "half a second after its last row";
        EXPECT_TRUE(allZero(audio, h.ended + kQueued, h.quietTo));
    }
}

TEST_F(MusicPlay, SwitchingSongsLeavesNoJump) {
    loadStaged();
    playSong(Song::Title);
    frames(240);
    const int64_t switched = now();
    playSong(Song::Classic);
    frames(240);
    const std::vector<int16_t> audio = capture();
    const int own = std::max(largestStep(audio, kSecond, switched), largestStep(audio, switched + kSecond, now()));
    EXPECT_LE(largestStep(audio, switched, switched + kSecond), own);
}

// The player's own songs: a jingle that ends on a note it never lets go, which must not drone on, and a title song
// of more channels than the music voices, which is refused.
TEST_F(MusicPlay, APlayersOwnSongsPlayInsteadOfOursWithinTheVoices) {
    std::filesystem::create_directories(dir_.file("data/Music"));
    std::ofstream(dir_.file("data/Music/game_over.mod"), std::ios::binary) << heldNoteSong(4);
    std::ofstream(dir_.file("data/Music/title.mod"), std::ios::binary) << heldNoteSong(12);
    const std::string printed = load(dir_.file("data"));
    EXPECT_NE(printed.find("title.mod has 12 channels; the game plays songs of at most 8\nCouldn't load title.mod\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Couldn't load classic.xm\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("game_over"), std::string::npos) << printed;

    playSong(Song::Title); // refused: silence
    frames(30);
    playSong(Song::GameOver);
    const int64_t started = now();
    int64_t ended = -1;
    for (int frame = 0; frame < 4 * 60 && ended < 0; ++frame) {
        frames(1);
        if (songEnded()) ended = now();
    }
    ASSERT_GT(ended, 0) << "the song never ends";
    frames(60);
    const std::vector<int16_t> audio = capture();
    EXPECT_TRUE(allZero(audio, 0, started)) << "the refused song sounds";
    EXPECT_GT(rmsDbfs(audio, started + kQueued, started + kSecond / 2), -40) << "the player's song is not heard";
    EXPECT_TRUE(allZero(audio, ended + kQueued, now())) << "its held note sounds on after its end";
}

} // namespace
