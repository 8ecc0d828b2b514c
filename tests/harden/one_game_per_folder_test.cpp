// One game per folder: two copies started on one folder (a double click does it) would each save the table they
// read at their start, and the later save would lose the other's entries.
#include "game_process.h"
#include "game_script.h"
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string kHighscore = "GAME_Kokmelo/highscore.dat";

// The first copy reads its input script from a pipe, which it opens once it holds the folder's lock; so once the
// pipe has a reader, the lock is held, and the copy waits there until the script is written and the pipe closed.
// Returns the pipe's writing end, or -1 when the copy ended first.
int writerOnceLocked(const std::string& pipe, pid_t copy) {
    for (;;) {
        const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, 0);
            return fd;
        }
        if (errno != ENXIO || kokmeloEnded(copy)) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A copy of kokmelo holding the staged folder's lock, waiting for its script.
struct WaitingCopy {
    pid_t pid = -1;
    int script = -1;

    explicit WaitingCopy(const StagedFolder& stage) {
        const std::string pipe = stage.file("script.pipe");
        fs::remove(pipe);
        if (mkfifo(pipe.c_str(), 0600) != 0) return;
        pid = startKokmelo(stage, {"--headless", "--input", pipe, "--frames", "20000"});
        script = writerOnceLocked(pipe, pid);
    }
};

// Another copy on the same folder, with its output kept apart from the first's.
KokmeloRun runSecondCopy(const StagedFolder& stage) {
    const std::string folder = stage.file("second");
    fs::create_directories(folder);
    const char* build = std::getenv("KOKMELO_BUILD");
    return runProgram({std::string(build ? build : ".") + "/kokmelo", "--module", stage.modulePath(), "--headless",
                       "--frames", "5"},
                      folder);
}

TEST(OneGamePerFolder, ASecondCopyIsRefusedWhileTheFirstPlaysAndSaves) {
    StagedFolder stage;
    std::ofstream(stage.file(kHighscore), std::ios::binary) << lowHighscoreTable();
    WaitingCopy first(stage);
    ASSERT_GE(first.script, 0) << readBytes(stage.file(".run.err"));

    const KokmeloRun second = runSecondCopy(stage);
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "kokmelo: Kokmelo is already running with " + fs::canonical(stage.path()).string() + "\n");
    EXPECT_EQ(second.out, "");

    GameScript script;
    leaveIntro(script);
    chooseGame(script, GameType::classic, 9);
    startGame(script);
    dropPieces(script, 15);
    leaveGame(script);
    exitGame(script);
    const std::string text = script.text();
    ASSERT_EQ(write(first.script, text.data(), text.size()), ssize_t(text.size()));
    close(first.script);
    EXPECT_EQ(waitKokmelo(first.pid), 0) << readBytes(stage.file(".run.err"));
    EXPECT_EQ(readBytes(stage.file(kHighscore)).substr(4, 4), std::string("OAA\0", 4)) << "the first copy saved";
}

TEST(OneGamePerFolder, ALockLeftByAKilledCopyDoesNotBlock) {
    StagedFolder stage;
    WaitingCopy first(stage);
    ASSERT_GE(first.script, 0) << readBytes(stage.file(".run.err"));
    kill(first.pid, SIGKILL);
    EXPECT_EQ(waitKokmelo(first.pid), -SIGKILL);
    close(first.script);

    const KokmeloRun next = runSecondCopy(stage);
    EXPECT_EQ(next.status, 0) << next.err;
}

} // namespace
