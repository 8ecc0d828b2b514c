// Kill trials on the highscore file: the real game plays CLASSIC games that each end in a highscore entry, and is
// killed with SIGKILL at a random moment; half of the kills are aimed at a save (a random time after the game
// creates its new file beside the old one). After each kill highscore.dat must be exactly the table before that save
// or the table after it, 240 bytes.
//
//   bench_killtest [--trials N] [--games G] [--seed S]
//
// Needs KOKMELO_BUILD (the build folder with kokmelo and stage/). Ends with a verdict line; exits 1 when any trial
// found another file, or when a game never saved by renaming a new file over the old one (a save in place, say):
// that run is reported with the file events seen and what was left on disk.
#include "game_process.h"
#include "game_script.h"
#include "run_kokmelo.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

namespace {

const std::string kData = "GAME_Kokmelo";
const std::string kFile = "highscore.dat";
// How long past the longest reference run a trial waits for its save before it is reported.
constexpr auto kFewSeconds = std::chrono::seconds(5);
// A reference run still going after this long has hung; it is killed and reported.
constexpr auto kHungRun = std::chrono::seconds(60);

struct Plan {
    std::string script;
    std::vector<int> savedBy; // the frame by which each game's entry has been saved
    int lastFrame = 0;
};

Plan makePlan(int games) {
    Plan plan;
    GameScript script;
    leaveIntro(script);
    chooseGame(script, GameType::classic, 9);
    for (int g = 0; g < games; ++g) {
        startGame(script);
        dropPieces(script, 12);
        leaveGame(script);
        plan.savedBy.push_back(script.frame());
    }
    exitGame(script);
    plan.lastFrame = script.frame() + 60;
    plan.script = script.text();
    return plan;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<StagedFolder> freshStage(const Plan& plan) {
    auto stage = std::make_unique<StagedFolder>();
    std::ofstream(stage->file(kData + "/" + kFile), std::ios::binary) << lowHighscoreTable();
    stage->write("script.txt", plan.script);
    return stage;
}

std::vector<std::string> gameArgs(const StagedFolder& stage, int frames) {
    return {"--headless", "--input", stage.file("script.txt"), "--frames", std::to_string(frames)};
}

bool isNewFile(const FolderWatch::Event& e) {
    return e.kind == FolderWatch::Event::created && e.name.rfind(kFile + ".", 0) == 0;
}
bool isRename(const FolderWatch::Event& e) { return e.kind == FolderWatch::Event::movedIn && e.name == kFile; }

// The file events of a run, counted by kind and name: "created highscore.dat.x1Y2z3, written highscore.dat (2)".
std::string describe(const std::vector<FolderWatch::Event>& events) {
    static const char* const kKinds[] = {"created", "renamed into", "opened", "written"};
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& e : events) {
        const std::string what = std::string(kKinds[e.kind]) + " " + e.name;
        auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == what; });
        if (at == counts.end()) counts.push_back({what, 1});
        else ++at->second;
    }
    std::string text;
    for (const auto& [what, n] : counts)
        text += (text.empty() ? "" : ", ") + what + (n > 1 ? " (" + std::to_string(n) + ")" : "");
    return text.empty() ? "none" : text;
}

// The data folder's files and their sizes.
std::string onDisk(const StagedFolder& stage) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(stage.file(kData)))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()) + " bytes");
    std::sort(files.begin(), files.end());
    std::string text;
    for (const auto& f : files) text += (text.empty() ? "" : ", ") + f;
    return text.empty() ? "no files" : text;
}

int verdict(int code, const std::string& text) {
    std::printf("killtest: verdict: %s\n", text.c_str());
    return code;
}

// Temporary files the save left beside the table.
int leftovers(const StagedFolder& stage) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(stage.file(kData)))
        if (entry.path().filename().string().rfind(kFile + ".", 0) == 0) ++n;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    int trials = 500, games = 4;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--trials")) trials = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--games")) games = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = unsigned(std::atoi(argv[i + 1]));
    }
    if (!std::getenv("KOKMELO_BUILD")) {
        std::fprintf(stderr, "KOKMELO_BUILD must name the build folder\n");
        return 2;
    }
    const Plan plan = makePlan(games);

    // The tables the file may hold: before the first save, and after each. Headless runs are deterministic, so a run
    // cut at the frame by which a save is done leaves exactly that table. The same runs measure how long a save
    // takes (from its new file to the rename) and a whole run.
    std::vector<std::string> tables = {lowHighscoreTable()};
    std::vector<double> saves;
    double runMicros = 0;
    for (int g = 0; g < games; ++g) {
        const auto stage = freshStage(plan);
        FolderWatch watch(stage->file(kData));
        const auto start = Clock::now();
        const pid_t child = startKokmelo(*stage, gameArgs(*stage, plan.savedBy[g]));
        Clock::time_point created;
        std::vector<FolderWatch::Event> seenEvents;
        int seen = 0;
        // Until this run's save has been renamed into place, or the run is over and every event of it read.
        for (bool ended = false; seen <= g;) {
            const auto events = watch.next(microseconds(100000));
            for (const auto& e : events) {
                seenEvents.push_back(e);
                if (isNewFile(e)) created = Clock::now();
                if (isRename(e)) {
                    ++seen;
                    saves.push_back(double((Clock::now() - created) / microseconds(1)));
                }
            }
            if (ended && events.empty()) break;
            ended = kokmeloEnded(child);
            if (!ended && Clock::now() - start > kHungRun) kill(child, SIGKILL);
        }
        const int status = waitKokmelo(child);
        if (seen <= g) {
            std::printf("reference run %d: the game ended (status %d) without renaming a new file over %s; file "
                        "events: %s; on disk: %s\n",
                        g + 1, status, kFile.c_str(), describe(seenEvents).c_str(), onDisk(*stage).c_str());
            return verdict(1, "FAIL: the save does not replace highscore.dat by renaming a new file over it, so no "
                              "trial can be aimed at it");
        }
        if (status != 0) {
            std::fprintf(stderr, "reference run %d failed\n", g + 1);
            return 2;
        }
        runMicros = std::max(runMicros, double((Clock::now() - start) / microseconds(1)));
        tables.push_back(readFile(stage->file(kData + "/" + kFile)));
        if (tables.back() == tables[tables.size() - 2]) {
            std::fprintf(stderr, "game %d made no entry: the script no longer reaches the name entry\n", g + 1);
            return 2;
        }
    }
    std::sort(saves.begin(), saves.end());
    const double saveMicros = saves[saves.size() / 2];
    std::printf("killtest: %d trials of %d games each, seed %u; a save takes about %.0f us, a run up to %.0f ms\n",
                trials, games, seed, saveMicros, runMicros / 1000);
    std::fflush(stdout);

    std::mt19937 random(seed);
    int failures = 0, aimedAtSaves = 0, killedMidSave = 0, finishedFirst = 0, withLeftovers = 0, unreached = 0;
    for (int t = 0; t < trials; ++t) {
        const auto stage = freshStage(plan);
        FolderWatch watch(stage->file(kData));
        const pid_t child = startKokmelo(*stage, gameArgs(*stage, plan.lastFrame));
        const bool aimed = t % 2 == 1;
        // Aimed: at a random time up to twice a save's usual length after the chosen save's new file appears.
        // Otherwise: at any moment of the run.
        const int targetSave = int(random() % unsigned(games));
        const auto delay = microseconds(
            aimed ? int64_t(random() % uint64_t(2 * saveMicros + 1)) : int64_t(random() % uint64_t(runMicros + 1)));
        int created = 0, renamed = 0;
        std::vector<FolderWatch::Event> seenEvents;
        const auto start = Clock::now();
        const auto giveUp = start + microseconds(int64_t(runMicros)) + kFewSeconds;
        bool waiting = aimed;
        auto killAt = start + delay;
        while (Clock::now() < killAt || waiting) {
            const auto wait = waiting ? microseconds(100000)
                                      : std::chrono::duration_cast<microseconds>(killAt - Clock::now());
            for (const auto& e : watch.next(std::max(wait, microseconds(0)))) {
                seenEvents.push_back(e);
                if (isNewFile(e)) {
                    if (waiting && created == targetSave) {
                        waiting = false;
                        killAt = Clock::now() + delay;
                    }
                    ++created;
                }
                if (isRename(e)) ++renamed;
            }
            if (Clock::now() > giveUp || (waiting && kokmeloEnded(child))) break;
        }
        kill(child, SIGKILL);
        const int status = waitKokmelo(child);
        if (status != -SIGKILL) ++finishedFirst;
        for (const auto& e : watch.next(microseconds(0))) {
            seenEvents.push_back(e);
            if (isRename(e)) ++renamed;
        }
        if (aimed) ++aimedAtSaves;
        if (waiting) {
            ++unreached;
            std::printf("trial %d: save %d never began (waited %.1f s; a reference run takes %.0f ms); file events: "
                        "%s; on disk: %s\n",
                        t + 1, targetSave + 1, double((Clock::now() - start) / microseconds(1)) / 1e6,
                        runMicros / 1000, describe(seenEvents).c_str(), onDisk(*stage).c_str());
        }
        const bool midSave = created > renamed;
        if (midSave) ++killedMidSave;
        if (leftovers(*stage) > 0) ++withLeftovers;

        // Exactly the table before the save under way (or the last one done), or the one after it.
        const std::string table = readFile(stage->file(kData + "/" + kFile));
        const size_t done = size_t(std::min(renamed, games));
        const bool fine = table == tables[done] || (midSave && done + 1 < tables.size() && table == tables[done + 1]);
        if (!fine) {
            ++failures;
            std::printf("trial %d: %zu bytes, not the table of save %zu%s (killed %s)\n", t + 1, table.size(), done,
                        midSave ? " or the next" : "", midSave ? "during a save" : "between saves");
        }
    }
    std::printf("trials %d, failures %d; aimed at a save %d, killed during a save %d, finished before the kill %d, "
                "left a temporary file %d, save never reached %d\n",
                trials, failures, aimedAtSaves, killedMidSave, finishedFirst, withLeftovers, unreached);
    if (failures > 0)
        return verdict(1, "FAIL: " + std::to_string(failures) + " of " + std::to_string(trials) +
                              " trials left a highscore.dat that is neither the table before a save nor after it");
    if (unreached > 0)
        return verdict(1, "FAIL: " + std::to_string(unreached) + " trials never reached the save they aimed at");
    return verdict(0, "PASS: every kill left the table before or after its save");
}
