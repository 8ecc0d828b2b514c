// The music as a player hears it: the real kokmelo program run headless on a private copy of the staged folder,
// its audio captured.
#include "music/music_analysis.h"
#include "run_kokmelo.h"
#include "sound/wav_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int64_t kSecond = 44100;
constexpr int64_t kFrameAudio = 735;
constexpr uint64_t kStartTick = 63902822400000000ull;

// The beats a minute in a song file's header.
int songTempo(const StagedFolder& stage, const std::string& song) {
    const std::string bytes = readBytes(stage.file("GAME_Kokmelo/Music/" + song));
    if (bytes.size() < 80) return 0;
    return uint8_t(bytes[78]) | uint8_t(bytes[79]) << 8;
}

// Start at frame 5 leaves the intro; then the taps given, four frames apart (frame, buttons).
std::vector<int16_t> runCaptured(const StagedFolder& stage, const std::vector<std::pair<int, std::string>>& taps,
                                 int frames) {
    std::string script = "TICK " + std::to_string(kStartTick) + "\n0 -\n5 START\n7 -\n";
    for (const auto& [frame, buttons] : taps)
        script += std::to_string(frame) + " " + buttons + "\n" + std::to_string(frame + 2) + " -\n";
    const KokmeloRun run = runKokmelo(stage, {"--headless", "--input", stage.write("script.txt", script), "--frames",
                                              std::to_string(frames), "--audio-capture", stage.file("capture.wav")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Couldn't load"), std::string::npos) << run.out;
    WavData wav;
    EXPECT_TRUE(readWav(stage.file("capture.wav"), wav));
    return wav.samples;
}

TEST(MusicEndToEnd, TheMenuPlaysTheTitleThemeAtItsTempo) {
    StagedFolder stage;
    const int tempo = songTempo(stage, "title.xm");
    ASSERT_GT(tempo, 0);
    const std::vector<int16_t> audio = runCaptured(stage, {}, 12 * 60);
    EXPECT_GT(rmsDbfs(audio, kSecond, 12 * kSecond), -45) << "the intro and the menu are not silent";
    EXPECT_NEAR(beatPeriod(audio, 2 * kSecond, 12 * kSecond, 60.0 / tempo), 60.0 / tempo, 0.002);
}

// CLASSIC from level 9 with no button pressed: the game's theme at the ninth level's tempo, the stack tops out, the
// game-over jingle plays, and then there is silence until a button is pressed.
TEST(MusicEndToEnd, ACLASSICGameFromItsThemeToTheSilenceAfterItsJingle) {
    StagedFolder stage;
    const std::vector<std::string> levelNine = {"DOWN", "DOWN", "CROSS", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN",
                                                "DOWN", "DOWN", "DOWN", "CROSS", "UP",   "UP",   "CROSS"};
    std::vector<std::pair<int, std::string>> taps;
    for (size_t i = 0; i < levelNine.size(); ++i) taps.emplace_back(11 + 4 * int(i), levelNine[i]);
    const int64_t started = (11 + 4 * int64_t(levelNine.size())) * kFrameAudio;
    const std::vector<int16_t> audio = runCaptured(stage, taps, 60 * 60);

    EXPECT_NEAR(beatPeriod(audio, started + kSecond, started + 7 * kSecond, 60.0 / 168), 60.0 / 168, 0.002);
    EXPECT_TRUE(allZero(audio, int64_t(audio.size() / 2) - 10 * kSecond, int64_t(audio.size() / 2)))
        << "something still sounds long after the game-over jingle";
}

} // namespace
