// The command line under attack: every path the host is handed is checked before the run starts, and a problem is
// one line naming the option, with status 2 and nothing made anywhere.
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string kokmeloProgram() {
    const char* build = std::getenv("KOKMELO_BUILD");
    return std::string(build ? build : ".") + "/kokmelo";
}

// Every path under the folder, so that a run can be shown to have made nothing.
std::set<std::string> contents(const std::string& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != ".run.out" && name != ".run.err") found.insert(entry.path().string());
    }
    return found;
}

// A folder whose path has exactly the length, made of components of at most 200 characters.
std::string folderOfLength(const std::string& base, size_t length) {
    std::string path = base;
    while (path.size() < length) path += "/" + std::string(std::min<size_t>(length - path.size() - 1, 200), 'd');
    fs::create_directories(path);
    return path;
}

TEST(CommandLine, PathProblemsAreRefusedBeforeTheRunStarts) {
    StagedFolder stage;
    const std::string script = stage.write("s.txt", "0 -\n");
    fs::create_directory(stage.file("folder"));
    fs::create_symlink(stage.file("loop_b"), stage.file("loop_a"));
    fs::create_symlink(stage.file("loop_a"), stage.file("loop_b"));
    const std::string tooLongName = stage.file(std::string(300, 'n') + ".prx");
    // A shell whose current folder was deleted under it: relative paths lead nowhere.
    const std::string inDeletedFolder = "mkdir gone && cd gone && rmdir ../gone && exec " + kokmeloProgram() + " ";
    struct Case {
        std::vector<std::string> command; // kokmelo's arguments, or a whole shell command
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"--input", stage.file("folder")}, "--input " + stage.file("folder") + ": is a folder, not a file"},
        {{"--input", stage.file("none.txt")}, "--input " + stage.file("none.txt") + ": No such file or directory"},
        {{"--module", stage.file("loop_a")}, "--module " + stage.file("loop_a") + ": Too many levels of symbolic links"},
        {{"--module", tooLongName}, "--module " + tooLongName + ": File name too long"},
        {{"--module", stage.file("folder")}, "--module " + stage.file("folder") + ": is a folder, not a file"},
        {{"--memstick", script}, "--memstick " + script + ": is not a folder"},
        {{"--audio-capture", stage.file("folder")}, "--audio-capture " + stage.file("folder") + ": is a folder, not a file"},
        {{"--screenshot", "5:" + stage.file("no/shot.png")},
         "--screenshot " + stage.file("no/shot.png") + ": its folder " + stage.file("no") + " does not exist"},
        {{"--record", stage.file("no/r.txt")},
         "--record " + stage.file("no/r.txt") + ": its folder " + stage.file("no") + " does not exist"},
        {{"--frames", "0"}, "--frames takes 1 or more"},
        {{"sh", "-c", inDeletedFolder + "--headless --input s.txt"},
         "--input s.txt: cannot be found from the current folder"},
        {{"sh", "-c", inDeletedFolder + "--headless --memstick stick"},
         "--memstick stick: cannot be found from the current folder"},
    };
    // Should a check let a run through, the player's folder would be made here, where the test sees it.
    const std::vector<std::pair<std::string, std::string>> environment = {{"XDG_DATA_HOME", stage.file("xdg")}};
    const std::set<std::string> before = contents(stage.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> command = c.command;
        // --record goes with the window only; it is refused before a window opens.
        if (command[0] != "sh" && command[0] != "--record") command.insert(command.begin(), "--headless");
        if (command[0] != "sh") command.insert(command.begin(), kokmeloProgram());
        const KokmeloRun run = runProgram(command, stage.path(), environment);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("kokmelo: " + c.line, 0), 0u) << run.err;
        EXPECT_EQ(contents(stage.path()), before) << "nothing is made";
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandLine, AFolderTheGamesPathsDoNotFitIsRefused) {
    StagedFolder stage;
    // The game's longest path, its folder + "/GAME_Kokmelo/Textures/kokmelo_background.png" (45 characters) and a
    // NUL, must fit 1024 bytes: the folder may have 978 characters.
    const std::string base = fs::canonical(stage.path()).string();
    const std::string fits = folderOfLength(base + "/fits", 978);
    const std::string tooLong = folderOfLength(base + "/long", 979);
    const std::string linkToLong = base + "/link";
    fs::create_directory_symlink(tooLong, linkToLong);
    for (const std::string& folder : {fits, tooLong})
        fs::copy(stage.path() + "/GAME_Kokmelo", folder + "/GAME_Kokmelo", fs::copy_options::recursive);
    for (const std::string& folder : {fits, tooLong}) fs::copy(stage.modulePath(), folder + "/Kokmelo.prx");

    struct Case {
        std::string option, folder;
        bool runs;
    };
    const Case cases[] = {
        {"--module", fits, true},
        {"--module", tooLong, false},
        {"--module", linkToLong, false}, // short, but the game sees the folder it leads to
        {"--memstick", fits + "/stick", false},
        {"--memstick", folderOfLength(base + "/stick", 978), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + std::to_string(c.folder.size()));
        const std::set<std::string> before = contents(stage.path());
        const std::string path = c.option == "--module" ? c.folder + "/Kokmelo.prx" : c.folder;
        const KokmeloRun run = runProgram({kokmeloProgram(), "--headless", "--frames", "30", c.option, path},
                                          stage.path());
        if (c.runs) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, "") << "every texture loads";
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(linesWith(run.err, c.option + " " + c.folder + ": the folder's path is ").size(), 1u) << run.err;
        EXPECT_EQ(contents(stage.path()), before) << "nothing is made";
    }
}

} // namespace
