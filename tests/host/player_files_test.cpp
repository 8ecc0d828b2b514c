// The files the host keeps for the player, under what a real machine does to them: settings.ini read and saved as
// the window does (a link, a device, a FIFO, a file the player may not read or write, a leftover of an old save),
// the window's log (links, a rotation that fails, a message of every frame, its bound), the folder's lock, and the
// memory-stick folder's links to the program's data.
// Permissions bind everyone but the superuser: run as root, each case drops to an ordinary user in a child.
#include "run/folder_lock.h"
#include "run/memstick.h"
#include "settings/player_settings.h"
#include "files/replace_file.h"
#include "log/window_log.h"

#include "gfx/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Hands everything in the folder to the ordinary user the cases run as (nothing to do when not root).
void giveToOrdinaryUser(const std::string& folder) {
    if (geteuid() != 0) return;
    lchown(folder.c_str(), kNobody, kNobody);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        lchown(entry.path().c_str(), kNobody, kNobody);
}

// Runs body in a child as an ordinary user (when asked and root), with what it prints (the terminal) captured.
// The child has 10 seconds: "hung" when it took longer, "failed" when body returned false or it died.
std::string inChild(bool ordinaryUser, const std::function<bool()>& body) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        alarm(10);
        if (ordinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        const bool ok = body();
        std::fflush(nullptr);
        _exit(ok ? 0 : 1);
    }
    close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hung";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "failed: " + said;
    return said;
}

std::string keysOfCross(const Settings& s) {
    std::string keys;
    for (SDL_Keycode k : s.bindings.keys[*consoleInputNamed("CROSS")]) keys += (keys.empty() ? "" : ",") + keyName(k);
    return keys;
}

// The window's part: the settings read at the start, then M pressed twice, each press saved as the window saves it.
// Prints what the window would log, and last the keys CROSS had in force.
bool startAndMuteTwice(const std::string& path) {
    PlayerSettings player;
    player.path = path;
    player.load([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    for (int press = 0; press < 2; ++press) {
        player.settings.window.muted = !player.settings.window.muted;
        std::string error;
        if (!player.saveWindow(error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    std::fprintf(stderr, "CROSS on %s\n", keysOfCross(player.settings).c_str());
    return true;
}

const std::string kPlayersFile = "# my keys\n[keyboard]\nCROSS = Space\n";
const std::string kSavedFile = kPlayersFile + "\n[window]\nfullscreen = false\n\n[sound]\nmute = false\nmusic = true\n";

TEST(PlayerFiles, SettingsFileCasesKeepThePlayersFileAndTheGameStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& ini)> make;
        std::vector<std::string> said; // what the window logs, the last line the keys of CROSS
        std::string after;             // what settings.ini (through its link, if any) holds afterwards
        bool ordinaryUser = true;
    };
    const std::string defaultKeys = "CROSS on X";
    const Case cases[] = {
        {"a file the player may not read",
         [](auto&, auto& ini) {
             writeText(ini, kPlayersFile);
             chmod(ini.c_str(), 0200);
         },
         {"cannot read {ini} (Permission denied); the default settings are in force, and the file is left as it is",
          defaultKeys},
         kPlayersFile},
        {"a read error",
         [](auto&, auto& ini) { fs::create_symlink("/proc/self/mem", ini); }, // reading its first page fails
         {"cannot read {ini} (Input/output error); the default settings are in force, and the file is left as it is",
          defaultKeys},
         "",
         false},
        {"a link to the player's own file",
         [](auto& folder, auto& ini) {
             writeText(folder + "/dotfiles/settings.ini", kPlayersFile);
             fs::create_symlink(folder + "/dotfiles/settings.ini", ini);
         },
         {"CROSS on Space"},
         kSavedFile},
        {"a link that leads to no file",
         [](auto& folder, auto& ini) { fs::create_symlink(folder + "/dotfiles/gone.ini", ini); },
         {"{ini} is a link that leads to no file; the file is left as it is, the window's settings stay in memory",
          defaultKeys},
         ""},
        {"a link to /dev/zero",
         [](auto&, auto& ini) { fs::create_symlink("/dev/zero", ini); },
         {"{ini} is not a regular file; the default settings are in force, and the file is left as it is",
          defaultKeys},
         ""},
        {"a FIFO without a writer",
         [](auto&, auto& ini) { mkfifo(ini.c_str(), 0600); },
         {"{ini} is not a regular file; the default settings are in force, and the file is left as it is",
          defaultKeys},
         ""},
        {"a folder",
         [](auto&, auto& ini) { fs::create_directory(ini); },
         {"{ini} is a folder; the default settings are in force, and the file is left as it is", defaultKeys},
         ""},
        {"a read-only file",
         [](auto&, auto& ini) {
             writeText(ini, kPlayersFile);
             chmod(ini.c_str(), 0444);
         },
         {"{ini} cannot be written (Permission denied); the file is left as it is, the window's settings stay in "
          "memory",
          "CROSS on Space"},
         kPlayersFile},
        {"larger than a settings file is",
         [](auto&, auto& ini) { writeText(ini, kPlayersFile + std::string(2u << 20, '#')); },
         {"{ini} is larger than 1 MiB; the default settings are in force, and the file is left as it is",
          defaultKeys},
         kPlayersFile + std::string(2u << 20, '#')},
        {"the last save's new file left as a link to another file of the player",
         [](auto& folder, auto& ini) {
             writeText(ini, kPlayersFile);
             writeText(folder + "/letter.txt", "dear diary\n");
             fs::create_symlink(folder + "/letter.txt", ini + ".new");
         },
         {"CROSS on Space"},
         kSavedFile},
        {"lines a megabyte long, and many of them",
         [](auto&, auto& ini) {
             std::string text = "[window]\n";
             for (int i = 0; i < 9; ++i) text += "size = " + std::string(100000, 'x') + "\n";
             writeText(ini, text);
         },
         {"{ini}:2: size needs WIDTHxHEIGHT in pixels, not \"" + std::string(60, 'x') +
              "...\"; the window's first size is chosen",
          "{ini}:3: size needs WIDTHxHEIGHT in pixels, not \"" + std::string(60, 'x') +
              "...\"; the window's first size is chosen",
          "{ini}:4: size needs WIDTHxHEIGHT in pixels, not \"" + std::string(60, 'x') +
              "...\"; the window's first size is chosen",
          "{ini}:5: size needs WIDTHxHEIGHT in pixels, not \"" + std::string(60, 'x') +
              "...\"; the window's first size is chosen",
          "{ini}:6: size needs WIDTHxHEIGHT in pixels, not \"" + std::string(60, 'x') +
              "...\"; the window's first size is chosen",
          "{ini}: ... and 4 more lines that cannot be used", defaultKeys},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        chmod(dir.path().c_str(), 0755);
        const std::string folder = dir.file("home");
        const std::string ini = folder + "/kokmelo/settings.ini";
        fs::create_directories(fs::path(ini).parent_path());
        fs::create_directories(folder + "/dotfiles");
        c.make(folder, ini);
        // Files the player has are the player's; a file that stands for one left by a run as root stays root's.
        if (c.ordinaryUser) {
            struct stat before;
            const bool rootsFile = lstat(ini.c_str(), &before) == 0 && S_ISREG(before.st_mode) &&
                                   (before.st_mode & 0777) == 0200;
            giveToOrdinaryUser(folder);
            if (rootsFile) lchown(ini.c_str(), 0, 0);
        }
        const bool wasLink = fs::is_symlink(ini);
        const std::string letter = fs::exists(folder + "/letter.txt") ? readText(folder + "/letter.txt") : "";

        const std::string said = inChild(c.ordinaryUser, [&] { return startAndMuteTwice(ini); });
        std::vector<std::string> expected;
        for (std::string line : c.said) {
            const size_t at = line.find("{ini}");
            if (at != std::string::npos) line.replace(at, 5, ini);
            expected.push_back(line);
        }
        EXPECT_EQ(linesOf(said), expected) << said;
        EXPECT_EQ(fs::is_symlink(ini), wasLink) << "a link stays a link, a file a file";
        if (!c.after.empty()) {
            EXPECT_EQ(readText(fs::is_symlink(ini) ? fs::canonical(ini).string() : ini), c.after);
        }
        if (!letter.empty()) {
            EXPECT_EQ(readText(folder + "/letter.txt"), letter) << "nothing is written through a link";
        }
        if (std::string(c.what) == "a read-only file") {
            struct stat after;
            ASSERT_EQ(stat(ini.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode & 0777, 0444u);
        }
        // Nothing is left beside it but what the player had there.
        for (const auto& entry : fs::directory_iterator(fs::path(ini).parent_path()))
            EXPECT_TRUE(entry.path() == ini || entry.path() == ini + ".new") << entry.path();
    }
}

// Two games on different folders share the player's settings: every save of each goes through, whole.
TEST(PlayerFiles, TwoGamesSavingAtOnceBothSucceed) {
    TempDir dir;
    const std::string ini = dir.file("settings.ini");
    const std::string texts[2] = {kPlayersFile + "[sound]\nmute = true\n", kPlayersFile + "[sound]\nmute = false\n"};
    std::vector<pid_t> games;
    for (const std::string& text : texts) {
        const pid_t child = fork();
        if (child == 0) {
            int failed = 0;
            for (int save = 0; save < 300; ++save) {
                std::string error;
                if (!replaceFile(ini, text, error)) ++failed;
            }
            _exit(failed == 0 ? 0 : 1);
        }
        games.push_back(child);
    }
    for (const pid_t game : games) {
        int status = 0;
        waitpid(game, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "some saves failed";
    }
    const std::string after = readText(ini);
    EXPECT_TRUE(after == texts[0] || after == texts[1]) << after;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A window run's log in a child: standard output and error go to the log, the terminal is what the child's
// standard error was. Prints the lines, then ends as the window does.
bool logRun(const std::string& state, const std::vector<std::string>& lines) {
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    windowLog::start(false);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    windowLog::say("the end");
    windowLog::finish();
    return true;
}

TEST(PlayerFiles, TheLogIsWrittenOnlyWhereItShouldAndKeepsItsBound) {
    struct Case {
        const char* what;
        std::function<void(const std::string& logs, const std::string& notes)> make;
        std::vector<std::string> printed;
        std::string terminal; // what the player sees
        std::string log;      // what kokmelo.log holds afterwards, when it is the run's own
        bool ordinaryUser = false;
    };
    const std::vector<std::string> twoLines = {"first", "second"};
    std::vector<std::string> everyFrame(5000, "TC:No textures stored in VRAM.");
    everyFrame.push_back("done");
    std::vector<std::string> tooMuch;
    for (int i = 0; i < 30000; ++i) tooMuch.push_back("line " + std::to_string(i) + " " + std::string(60, '-'));
    const Case cases[] = {
        {"the log a link to the player's notes",
         [](auto& logs, auto& notes) { fs::create_symlink(notes, logs + "/kokmelo.log"); }, twoLines,
         "kokmelo: the end\n", "first\nsecond\nkokmelo: the end\n"},
        {"its rotation failing",
         [](auto& logs, auto& notes) {
             fs::create_symlink(notes, logs + "/kokmelo.log");
             fs::create_directory(logs + "/kokmelo.log.1");
         },
         twoLines,
         "kokmelo: cannot keep the last log as {logs}/kokmelo.log.1 (Is a directory); the log goes to the "
         "terminal\nfirst\nsecond\nkokmelo: the end\n",
         ""},
        {"a folder the player may not write",
         [](auto& logs, auto&) {
             writeText(logs + "/kokmelo.log", "the last run\n");
             giveToOrdinaryUser(logs);
             chmod(logs.c_str(), 0555);
         },
         twoLines,
         "kokmelo: cannot keep the last log as {logs}/kokmelo.log.1 (Permission denied); the log goes to the "
         "terminal\nfirst\nsecond\nkokmelo: the end\n",
         "the last run\n", true},
        {"a message of every frame", [](auto&, auto&) {}, everyFrame, "kokmelo: the end\n",
         "TC:No textures stored in VRAM.\nkokmelo: the line above came 4999 more times in a row\ndone\n"
         "kokmelo: the end\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        chmod(dir.path().c_str(), 0755);
        const std::string logs = dir.file("state/kokmelo");
        const std::string notes = dir.file("notes.txt");
        fs::create_directories(logs);
        writeText(notes, "the player's notes\n");
        c.make(logs, notes);
        std::string terminal = c.terminal;
        if (const size_t at = terminal.find("{logs}"); at != std::string::npos) terminal.replace(at, 6, logs);

        EXPECT_EQ(inChild(c.ordinaryUser, [&] { return logRun(dir.file("state"), c.printed); }), terminal);
        chmod(logs.c_str(), 0755);
        EXPECT_EQ(readText(notes), "the player's notes\n") << "nothing is written through a link";
        if (!c.log.empty()) {
            EXPECT_EQ(readText(logs + "/kokmelo.log"), c.log);
        }
    }
    // The bound: a megabyte at most, and a line that says where the log stops.
    TempDir dir;
    EXPECT_EQ(inChild(false, [&] { return logRun(dir.path(), tooMuch); }), "kokmelo: the end\n");
    const std::string log = readText(dir.file("kokmelo/kokmelo.log"));
    EXPECT_LE(log.size(), 1u << 20);
    EXPECT_EQ(linesOf(log).back(), "kokmelo: log cut here: this run has written 1 MiB into it");
}

// A second game on another folder finds the first one's log in use: it is left alone, not moved aside.
TEST(PlayerFiles, AnotherGamesLiveLogIsLeftAlone) {
    TempDir dir;
    const std::string log = dir.file("kokmelo/kokmelo.log");
    writeText(log, "the first game's lines\n");
    const int first = open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_EQ(flock(first, LOCK_EX), 0);
    EXPECT_EQ(inChild(false, [&] { return logRun(dir.path(), {"second"}); }),
              "kokmelo: the log " + log +
                  " is being written by another Kokmelo; this one's goes to the terminal\nsecond\nkokmelo: the end\n");
    close(first);
    EXPECT_EQ(readText(log), "the first game's lines\n");
    EXPECT_FALSE(fs::exists(log + ".1"));
}

// A lock file left by a run as root: the player may only read it, and the game starts all the same.
TEST(PlayerFiles, ALockFileThePlayerMayOnlyReadStillLocks) {
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("game");
    fs::create_directories(folder);
    giveToOrdinaryUser(folder);
    writeText(folder + "/.kokmelo.lock", "");
    chmod((folder + "/.kokmelo.lock").c_str(), 0444);
    EXPECT_EQ(inChild(true,
                      [&] {
                          std::string error;
                          const bool taken = lockGameFolder(folder, error) == FolderLock::taken;
                          if (!taken) std::fprintf(stderr, "%s\n", error.c_str());
                          return taken;
                      }),
              "");
}

// Each of the game's data folders becomes a link to the program's own, except where the player keeps a folder of
// their own (their own music, say), which stays as it is.
TEST(PlayerFiles, TheMemoryStickLinksEveryDataFolderButThePlayersOwn) {
    TempDir dir;
    const fs::path program = dir.file("program");
    const std::vector<std::string> folders = {"Textures", "Samples", "Music"};
    for (const std::string& folder : folders) fs::create_directories(program / "GAME_Kokmelo" / folder);
    writeText((program / "Kokmelo.prx").string(), "module");
    const GameFiles files{program / "Kokmelo.prx", program};
    writeText(dir.file("mine/GAME_Kokmelo/Music/title.xm"), "my song");

    for (const char* stick : {"fresh", "mine"}) {
        std::string error;
        ASSERT_TRUE(prepareMemstick(dir.file(stick), files, error)) << error;
        for (const std::string& folder : folders) {
            const fs::path path = fs::path(dir.file(stick)) / "GAME_Kokmelo" / folder;
            if (std::string(stick) == "mine" && folder == "Music") {
                EXPECT_FALSE(fs::is_symlink(path));
                EXPECT_EQ(readText((path / "title.xm").string()), "my song");
            } else {
                ASSERT_TRUE(fs::is_symlink(path)) << path;
                EXPECT_EQ(fs::read_symlink(path), fs::canonical(program / "GAME_Kokmelo" / folder)) << path;
            }
        }
    }
}

} // namespace
