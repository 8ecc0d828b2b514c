// The long run: a seeded random player drives the real game headless through the menu and its submenus, both
// games, pauses and name entries for the given number of frames (default one hour of game time, as fast as it
// runs). The resident memory is sampled about every 10 000 frames, each time at the first frame after that mark
// where the player is back in the main menu between two games (no samples, keyboard or game loaded: the same state
// every time, so that what a game holds while it runs does not look like growth). The run passes when, after the
// warm-up (the first three samples), memory stays within 1 MiB.
//
//   KOKMELO_BUILD=$PWD/build build/bench/soak/bench_soak [--frames N] [--seed S] [--script PATH]
//
// --script writes the player's input script to PATH as well, to replay a run (kokmelo --input PATH) and look at it.
//
// The C library's allocator keeps a freed block of the keyboard's size in its heap for reuse once such blocks have
// been freed, and gives it back only when the heap's top shrinks: memory sampled in the menu can then stand up to
// about 2 MiB higher for a while with nothing leaked. The game is therefore run with a fixed threshold above which
// blocks are mapped and unmapped on their own (GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072), so that the
// samples show what the game holds; a GLIBC_TUNABLES already set is kept.
//
// The run ends with EXIT once the frames are played, so that the game shuts down as a player's would (under
// AddressSanitizer the leak check then runs too). Under AddressSanitizer, ASAN_OPTIONS=quarantine_size_mb=8 keeps
// the sanitizer's quarantine of freed memory, which otherwise grows the process by design, from hiding the samples.
//
// The player is blind (a script made in advance), so it only uses inputs that are safe on whatever screen the game
// happens to show: in CLASSIC no Cross and no Down, which could leave a game-over screen for the menu; in COLOR
// Cross at most starts the next COLOR game from the menu. Each game ends with the steps of leaveGame.
#include "game_process.h"
#include "game_script.h"
#include "run_kokmelo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSampleEvery = 10000;
constexpr int kWarmUpSamples = 3;
constexpr long kFlatKiB = 1024;

struct Player {
    GameScript script;
    std::mt19937 random;
    int pauses = 0;

    int upTo(int n) { return int(random() % unsigned(n)); }
    bool chance(int percent) { return upTo(100) < percent; }

    void maybePause() {
        if (!chance(3)) return;
        script.tap("START");
        script.wait(upTo(120));
        script.tap("CROSS"); // go on; in the menu it would start a game of the chosen type, which is harmless
        ++pauses;
    }

    void playClassic(int frames) {
        const char* moves[] = {"LEFT", "RIGHT", "UP", "L", "R", "LEFT", "RIGHT"};
        for (const int end = script.frame() + frames; script.frame() < end;) {
            script.tap(moves[upTo(7)], 1 + upTo(3), upTo(20));
            maybePause();
        }
    }

    void playColor(int frames) {
        for (const int end = script.frame() + frames; script.frame() < end;) {
            script.pushStick(upTo(256), upTo(256), 2 + upTo(20));
            if (chance(70)) script.tap("CROSS", 2, upTo(10));
            if (chance(5)) script.tap("TRIANGLE");
            maybePause();
        }
    }

    // A few random characters before the name is confirmed (on any other screen they do no harm).
    void typeName() {
        const char* buttons[] = {"SQUARE", "TRIANGLE", "CIRCLE", "L"};
        for (int i = upTo(4); i > 0; --i) script.tapWithStick(buttons[upTo(4)], upTo(256), upTo(256));
    }

    void round() {
        switch (upTo(6)) {
        case 0: viewHighscores(script); break;
        case 1: readInstructions(script, upTo(25)); break;
        case 2: watchCredits(script, 30 + upTo(300)); break;
        default: break;
        }
        const GameType type = chance(50) ? GameType::classic : GameType::color;
        chooseGame(script, type, 1 + upTo(9));
        startGame(script);
        if (type == GameType::classic) playClassic(600 + upTo(6000));
        else playColor(300 + upTo(3000));
        typeName();
        leaveGame(script);
    }
};

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 60 * 60 * 60;
    unsigned seed = 1;
    const char* scriptCopy = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = unsigned(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--script")) scriptCopy = argv[i + 1];
    }
    if (!std::getenv("KOKMELO_BUILD")) {
        std::fprintf(stderr, "KOKMELO_BUILD must name the build folder\n");
        return 2;
    }

    Player player{GameScript(), std::mt19937(seed)};
    leaveIntro(player.script);
    // The frames at which memory is sampled: the first return to the menu after each mark.
    std::vector<int> sampleFrames;
    int rounds = 0;
    while (player.script.frame() < frames) {
        if (player.script.frame() >= kSampleEvery * int(sampleFrames.size() + 1))
            sampleFrames.push_back(player.script.frame());
        player.round();
        ++rounds;
    }
    exitGame(player.script);
    const int exitFrame = player.script.frame();

    StagedFolder stage;
    // Low scores in the lists, so that name entries come from the first games on.
    std::ofstream(stage.file("GAME_Kokmelo/highscore.dat"), std::ios::binary) << lowHighscoreTable();
    const std::string script = stage.write("soak.txt", player.script.text());
    if (scriptCopy) std::ofstream(scriptCopy) << player.script.text();
    // The frame limit only guards against a run that never reaches its EXIT.
    std::vector<std::string> args = {"--headless", "--input", script, "--frames", std::to_string(exitFrame + 600)};
    for (int f : sampleFrames) {
        args.push_back("--screenshot");
        args.push_back(std::to_string(f) + ":" + stage.file("sample-" + std::to_string(f) + ".png"));
    }
    setenv("GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=131072", 0);
    FolderWatch root(stage.path()), samples(stage.file("GAME_Kokmelo/Samples")), data(stage.file("GAME_Kokmelo")),
        keyboard(stage.file("graphics"));
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = startKokmelo(stage, args);

    std::vector<long> memory;
    int classicGames = 0, colorGames = 0, nameEntries = 0, entriesSaved = 0;
    for (bool ended = false; !ended;) {
        ended = kokmeloEnded(child); // what came before the end is still read below
        for (const auto& e : root.next(std::chrono::milliseconds(ended ? 0 : 100))) {
            if (e.kind == FolderWatch::Event::closedWritten && e.name.rfind("sample-", 0) == 0) {
                memory.push_back(residentKiB(child));
                std::remove(stage.file(e.name).c_str());
            }
        }
        for (const auto& e : samples.next(std::chrono::microseconds(0))) {
            if (e.kind != FolderWatch::Event::opened) continue;
            if (e.name == "brick_drop.wav") ++classicGames;
            if (e.name == "lines.wav") ++colorGames; // both games load it; CLASSIC's are taken off below
        }
        for (const auto& e : keyboard.next(std::chrono::microseconds(0)))
            if (e.kind == FolderWatch::Event::opened && e.name == "keys.png") ++nameEntries;
        for (const auto& e : data.next(std::chrono::microseconds(0)))
            if (e.kind == FolderWatch::Event::movedIn && e.name == "highscore.dat") ++entriesSaved;
    }
    const int status = waitKokmelo(child);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    colorGames -= classicGames;

    const std::string err = readBytes(stage.file(".run.err"));
    const bool ranToTheEnd = status == 0 && err.find("stopped after") == std::string::npos;
    std::printf("soak: seed %u, %d frames to EXIT (%.1f minutes of game time) in %.0f s; %d rounds, %d pauses; %s\n",
                seed, exitFrame, exitFrame / 3600.0, seconds, rounds, player.pauses, std::getenv("GLIBC_TUNABLES"));
    std::printf("games: %d CLASSIC, %d COLOR; name entries shown %d, saved %d\n", classicGames, colorGames,
                nameEntries, entriesSaved);
    std::printf("resident memory in the menu, at frame: KiB,");
    for (size_t i = 0; i < memory.size(); ++i) std::printf(" %d: %ld", sampleFrames[i], memory[i]);
    std::printf("\n");
    if (!ranToTheEnd || memory.empty()) {
        std::printf("FAILED: the game did not run to its EXIT (status %d)\n%s", status, err.c_str());
        return 1;
    }
    const long peak = *std::max_element(memory.begin(), memory.end());
    std::printf("memory: start %ld KiB, peak %ld KiB, end %ld KiB\n", memory.front(), peak, memory.back());
    if (memory.size() > size_t(kWarmUpSamples)) {
        const auto [low, high] = std::minmax_element(memory.begin() + kWarmUpSamples, memory.end());
        std::printf("after warm-up: %ld to %ld KiB (%ld KiB apart, at most %ld allowed)\n", *low, *high, *high - *low,
                    kFlatKiB);
        if (*high - *low > kFlatKiB) {
            std::printf("FAILED: memory grows\n");
            return 1;
        }
    }
    std::printf("PASSED\n");
    return 0;
}
