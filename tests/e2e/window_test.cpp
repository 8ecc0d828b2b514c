// The window front end on a virtual X display. The player's keys come from test steps that the window carries out
// as key events (KOKMELO_TEST_STEPS), each a number of console frames after the one before, so nothing here waits
// on the clock; the quit question's answer comes from a file (KOKMELO_TEST_QUIT_ANSWER).
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> kXvfb = {"xvfb-run", "-a", "-s", "-screen 0 1280x800x24"};

// A window run whose settings and log live in the staged folder.
struct WindowRun {
    StagedFolder stage;
    std::string config() const { return stage.file("config"); }
    std::string log() const { return readBytes(stage.file("state/kokmelo/kokmelo.log")); }
    std::string settings() const { return readBytes(stage.file("config/kokmelo/settings.ini")); }
    Environment environment(const std::string& steps) const {
        return {{"XDG_CONFIG_HOME", config()},
                {"XDG_STATE_HOME", stage.file("state")},
                {"KOKMELO_TEST_STEPS", stage.write("steps.txt", steps)},
                {"SDL_AUDIODRIVER", "dummy"},
                // Under the leak checker: the desktop bus library that SDL loads keeps a buffer past its shutdown.
                {"LSAN_OPTIONS", "suppressions=" + stage.write("lsan.supp", "leak:libdbus-1.so\n")}};
    }
    KokmeloRun run(const std::vector<std::string>& args, const std::string& steps, Environment extra = {}) const {
        Environment env = environment(steps);
        env.insert(env.end(), extra.begin(), extra.end());
        return runKokmelo(stage, args, kXvfb, 120, env);
    }
};

bool haveXvfb() { return access("/usr/bin/xvfb-run", X_OK) == 0; }

size_t lineIndex(const std::string& text, const std::string& piece) {
    const size_t at = text.find(piece);
    return at == std::string::npos ? std::string::npos : static_cast<size_t>(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// Both pieces are in the log, the first on an earlier line than the second.
void expectInOrder(const std::string& log, const std::string& first, const std::string& second) {
    const size_t a = lineIndex(log, first), b = lineIndex(log, second);
    ASSERT_NE(a, std::string::npos) << log;
    ASSERT_NE(b, std::string::npos) << log;
    EXPECT_LT(a, b) << log;
}

TEST(Window, RunsAndRecordsAReplayableTimelineWithAQuietTerminal) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun w;
    const std::string record = w.stage.file("record.txt");
    const KokmeloRun run = w.run(
        {"--frames", "240", "--record", record, "--input", w.stage.write("s.txt", "0 -\n30 START\n40 -\n")}, "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesWith(run.err, "stopped after 240 frames").size(), 1u) << run.err;
    const std::string recorded = readBytes(record);
    EXPECT_EQ(recorded.rfind("TICK ", 0), 0u) << recorded;
    EXPECT_NE(recorded.find("\n30 START 128 128\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\n40 - 128 128\n"), std::string::npos) << recorded;
    // The host's log and the game's lines are in the log file, not on the terminal.
    EXPECT_TRUE(linesWith(run.err, "Plugins/Common").empty()) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesWith(w.log(), "50 ../../Plugins/Common").size(), 2u) << w.log();
}

// The desktop's keys: P pauses, O leaves the pause screen (the same frames a headless run shows for the console's
// Start and Circle), F11 and Alt+Enter switch to full screen and back, a new size keeps a whole scale, M mutes,
// N switches the music off, and what changed is in settings.ini. What the window does in its own time is waited for
// in its log, and the run ends with the steps, so that a loaded machine can slow it down but not cut it short.
TEST(Window, DesktopKeysPauseLeaveResizeAndAreRemembered) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun w;
    const KokmeloRun window = w.run({}, "30 key Return\n2 release Return\n"
                                        "60 key x\n2 release x\n"
                                        "60 key P\n2 release P\n"
                                        "30 screenshot " + w.stage.file("paused.png") + "\n"
                                        "1 key O\n2 release O\n"
                                        "30 screenshot " + w.stage.file("left.png") + "\n"
                                        "1 key F11\n0 expect switched to full screen\n"
                                        "5 key Alt+Return\n0 expect switched to a window\n5 release Return\n"
                                        "5 resize 1000 700\n0 expect window 1000x700\n"
                                        "5 key m\n0 expect sound muted\n"
                                        "5 key n\n0 expect music off\n0 close\n");
    ASSERT_EQ(window.status, 0) << window.err;

    const KokmeloRun console = runKokmelo(
        w.stage, {"--headless", "--frames", "200", "--input", w.stage.write("h.txt", "0 -\n5 START\n6 -\n20 CROSS\n21 -\n"
                                                                            "40 START\n41 -\n110 CIRCLE\n111 -\n"),
                  "--screenshot", "100:" + w.stage.file("console_paused.png"), "--screenshot",
                  "180:" + w.stage.file("console_left.png")});
    ASSERT_EQ(console.status, 0) << console.err;
    EXPECT_EQ(readBytes(w.stage.file("paused.png")), readBytes(w.stage.file("console_paused.png")));
    EXPECT_EQ(readBytes(w.stage.file("left.png")), readBytes(w.stage.file("console_left.png")));

    const std::string log = w.log();
    EXPECT_EQ(linesWith(log, "keys shown").size(), 1u) << "the keys are shown at the first start\n" << log;
    expectInOrder(log, "window 1280x800 full screen, picture at scale 2 at 160,128",
                  "window 1000x700, picture at scale 2 at 20,78");
    EXPECT_NE(log.find("sound muted"), std::string::npos) << log;
    const std::string settings = w.settings();
    EXPECT_NE(settings.find("size = 1000x700\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("fullscreen = false\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("mute = true\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("music = false\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("keys_seen = true\n"), std::string::npos) << settings;

    // The next start takes the size, the mute and the music from there, and shows the keys only when F1 asks.
    const KokmeloRun again = w.run({}, "0 expect sound muted\n5 key F1\n0 expect keys shown\n0 close\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(lineIndex(w.log(), "window 1000x700, picture at scale 2 at 20,78"), 0u) << w.log();
    EXPECT_NE(w.log().find("sound muted"), std::string::npos) << w.log();
    EXPECT_NE(w.log().find("music off"), std::string::npos) << w.log();
    expectInOrder(w.log(), "sound muted", "keys shown");
    EXPECT_EQ(linesWith(w.log(), "keys shown").size(), 1u) << w.log();
}

// Keys let go within the millisecond they went down (as `xdotool key` sends them, or a very quick finger), each in
// a wait of the window of its own: every one moves the menu's cursor once, as the console's taps do headless.
TEST(Window, InstantTapsAreEachTakenOnce) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun w;
    const std::string taps = "30 tap Return\n60 tap Down\n24 tap Down\n24 tap Up\n24 tap Down\n24 tap Down\n"
                             "40 screenshot " + w.stage.file("menu.png") + "\n0 close\n";
    const KokmeloRun window = w.run({}, taps);
    ASSERT_EQ(window.status, 0) << window.err;
    const KokmeloRun console = runKokmelo(
        w.stage, {"--headless", "--frames", "120", "--input",
                  w.stage.write("h.txt", "0 -\n5 START\n6 -\n40 DOWN\n41 -\n60 DOWN\n61 -\n80 DOWN\n81 -\n"),
                  "--screenshot", "119:" + w.stage.file("console_menu.png")});
    ASSERT_EQ(console.status, 0) << console.err;
    EXPECT_EQ(readBytes(w.stage.file("menu.png")), readBytes(w.stage.file("console_menu.png")))
        << "the cursor is not three lines down";
}

// Esc asks "Quit Kokmelo?"; the console's clock stands still until the answer; No goes on, Yes ends the run.
TEST(Window, EscapeStopsTheClockUntilTheQuestionIsAnswered) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun w;
    const std::string answer = w.stage.file("answer");
    std::atomic<bool> ended{false};
    // Answers once the question is in the log and some time has passed in which the clock would have moved.
    auto answerWhenAsked = [&](int asked, const char* word) {
        while (!ended && static_cast<int>(linesWith(w.log(), "asking \"Quit Kokmelo?\"").size()) < asked)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        w.stage.write("answer.new", word);
        std::rename(w.stage.file("answer.new").c_str(), answer.c_str());
    };
    std::thread player([&] {
        answerWhenAsked(1, "no"); // the window takes the answer's file away when it reads it
        answerWhenAsked(2, "yes");
    });
    const KokmeloRun run = w.run({}, "60 key Escape\n1 release Escape\n30 key Escape\n",
                                 {{"KOKMELO_TEST_QUIT_ANSWER", answer}});
    ended = true;
    player.join();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = w.log();
    const std::vector<std::string> asked = linesWith(log, "asking \"Quit Kokmelo?\" at frame ");
    const std::vector<std::string> answered = linesWith(log, "answered ");
    ASSERT_EQ(asked.size(), 2u) << log;
    ASSERT_EQ(answered.size(), 2u) << log;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(asked[i].substr(asked[i].find(" at frame ")), answered[i].substr(answered[i].find(" at frame ")));
    EXPECT_NE(answered[0].find("answered no"), std::string::npos);
    EXPECT_NE(answered[1].find("answered yes"), std::string::npos);
    EXPECT_NE(log.find("quit; the game was stopped"), std::string::npos) << log;
}

// The program running from the staged folder (its --module argument names the folder's module), or 0. A message box
// is a child process with the same command line: the program is the one whose parent is not among them.
pid_t findKokmelo(const StagedFolder& stage) {
    std::vector<std::pair<pid_t, pid_t>> found; // pid, parent
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string arguments = readBytes(entry.path() / "cmdline");
        std::replace(arguments.begin(), arguments.end(), '\0', '\n');
        if (arguments.find("\n" + stage.modulePath() + "\n") == std::string::npos ||
            arguments.find("xvfb-run") != std::string::npos)
            continue;
        const std::string stat = readBytes(entry.path() / "stat"); // pid (name) state parent ...
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        found.emplace_back(static_cast<pid_t>(std::stol(name)), static_cast<pid_t>(std::stol(stat.substr(close + 4))));
    }
    for (const auto& [pid, parent] : found)
        if (std::none_of(found.begin(), found.end(), [parent = parent](const auto& p) { return p.first == parent; }))
            return pid;
    return 0;
}

// A logout or a kill while the real message box asks: SIGTERM still ends the run at once, as Yes would, and takes
// the box away with it.
TEST(Window, SignalEndsTheRunWhileTheQuestionIsOpen) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun w;
    std::atomic<bool> ended{false};
    std::thread logout([&] {
        while (!ended && w.log().find("asking \"Quit Kokmelo?\"") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the box is up
        if (const pid_t pid = findKokmelo(w.stage)) kill(pid, SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    const KokmeloRun run = w.run({}, "60 key Escape\n");
    ended = true;
    logout.join();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    const std::string log = w.log();
    expectInOrder(log, "answered by a signal", "quit; the game was stopped");
}

// EXIT closes the window before the module is stopped (which takes the game a second or more); --verbose shows
// the log on the terminal as well.
TEST(Window, ExitClosesTheWindowAtOnce) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    WindowRun w;
    // Start leaves the intro; EXIT is six items below START.
    std::string script = "0 -\n5 START\n6 -\n";
    for (int frame = 30; frame < 66; frame += 6) script += std::to_string(frame) + " DOWN\n" + std::to_string(frame + 1) + " -\n";
    script += "80 CROSS\n81 -\n";
    const KokmeloRun run = w.run({"--verbose", "--input", w.stage.write("s.txt", script)}, "");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = w.log();
    expectInOrder(log, "window closed; the game has ended", "Unblocked; exiting.");
    EXPECT_EQ(linesWith(run.err, "Plugins/Common").size(), 3u) << run.err;
}

// M mutes what the window plays while the game's sound runs on: SDL's disk driver writes what the window plays.
TEST(Window, MuteSilencesTheOutputWhileTheSoundRunsOn) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // A CLASSIC game whose first pieces are dropped with Up: each lands with a sound.
    std::string play = "30 key Return\n2 release Return\n60 key x\n2 release x\n";
    for (int piece = 0; piece < 4; ++piece) play += "30 key Up\n2 release Up\n";
    play += "60 key Escape\n";
    for (const bool muted : {false, true}) {
        WindowRun w;
        w.stage.write("answer", "yes");
        const std::string output = w.stage.file("output.raw");
        const KokmeloRun run = w.run({}, (muted ? "1 key m\n1 release m\n" : "") + play,
                                     {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output},
                                      {"KOKMELO_TEST_QUIT_ANSWER", w.stage.file("answer")}});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string samples = readBytes(output);
        ASSERT_GT(samples.size(), 44100u) << "the output played on, muted or not";
        EXPECT_EQ(samples.find_first_not_of('\0') == std::string::npos, muted) << (muted ? "muted" : "not muted");
    }
}

} // namespace
