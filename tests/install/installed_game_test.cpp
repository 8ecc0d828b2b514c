// The installed game, as a player meets it: `cmake --install` of this build into a temporary prefix, started
// headless with its memory-stick folder in a temporary data folder, never the real one.
#include "run_kokmelo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The id software centres know the game by: the desktop entry and the metadata are named after it.
constexpr const char* kAppId = "io.github.kokmelo.Kokmelo";

// Leaves the intro, so that the menu (which reads and creates the highscore file) loads.
constexpr const char* kPressStart = "5 START\n10 -\n";

std::string buildDir() {
    const char* b = std::getenv("KOKMELO_BUILD");
    return b ? b : ".";
}

fs::path sourceDir() {
    const char* s = std::getenv("KOKMELO_SOURCE");
    return s ? s : "..";
}

// The text between the first `before` in text and the next `after`.
std::string between(const std::string& text, const std::string& before, const std::string& after) {
    const size_t start = text.find(before);
    if (start == std::string::npos) return "";
    const size_t end = text.find(after, start + before.size());
    return end == std::string::npos ? "" : text.substr(start + before.size(), end - start - before.size());
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A player's highscore table as the game keeps it: 2 × 10 entries of score, name and place, little-endian.
std::string playersScores() {
    std::string table;
    auto put32 = [&](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) table += static_cast<char>((v >> shift) & 0xFF);
    };
    for (uint32_t type = 0; type < 2; ++type)
        for (uint32_t place = 1; place <= 10; ++place) {
            put32(123456 - 1000 * place - 7 * type);
            table += std::string("JOE", 4);
            put32(place);
        }
    return table;
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kokmelo-install-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        root_ = pattern;
        dataHome_ = root_ / "data";
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    void install(const fs::path& prefix) {
        const KokmeloRun run = runProgram({KOKMELO_CMAKE, "--install", buildDir(), "--prefix", prefix.string()},
                                          root_.string());
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }

    // A short headless run that presses Start, with the player's data folder in the temporary folder.
    KokmeloRun play(const fs::path& program, const std::vector<std::string>& extra = {}) {
        const fs::path script = root_ / "start.txt";
        writeFile(script, kPressStart);
        std::vector<std::string> command = {program.string(), "--headless", "--frames", "30", "--input",
                                            script.string()};
        command.insert(command.end(), extra.begin(), extra.end());
        return runProgram(command, root_.string(), {{"XDG_DATA_HOME", dataHome_.string()}});
    }

    // The installed tree holds every folder of the game's data, each with its files.
    static void expectDataInstalled(const fs::path& prefix) {
        const fs::path share = prefix / KOKMELO_INSTALL_DATADIR;
        for (const char* folder : {"GAME_Kokmelo/Textures", "GAME_Kokmelo/Samples", "GAME_Kokmelo/Music", "graphics"}) {
            ASSERT_TRUE(fs::is_directory(share / folder)) << folder;
            EXPECT_FALSE(fs::is_empty(share / folder)) << folder;
        }
    }

    // Every link of the memory-stick folder leads into the installed tree at prefix.
    static void expectLinksInto(const fs::path& stick, const fs::path& prefix) {
        const fs::path share = fs::canonical(prefix / KOKMELO_INSTALL_DATADIR);
        const std::pair<const char*, fs::path> links[] = {
            {"Kokmelo.prx", fs::canonical(prefix / KOKMELO_INSTALL_LIBDIR / "Kokmelo.prx")},
            {"GAME_Kokmelo/Textures", share / "GAME_Kokmelo" / "Textures"},
            {"GAME_Kokmelo/Samples", share / "GAME_Kokmelo" / "Samples"},
            {"GAME_Kokmelo/Music", share / "GAME_Kokmelo" / "Music"},
            {"graphics", share / "graphics"},
            {"README.TXT", share / "README.TXT"},
        };
        for (const auto& [name, target] : links) {
            // The player's guide is linked only where the build made one.
            if (std::string(name) == "README.TXT" && !fs::exists(target)) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(stick / name))) << name;
                continue;
            }
            ASSERT_TRUE(fs::is_symlink(stick / name)) << name;
            EXPECT_EQ(fs::read_symlink(stick / name), target) << name;
        }
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(stick / "GAME_Kokmelo")));
    }

    fs::path root_;
    fs::path dataHome_;
};

TEST_F(InstalledGame, MovedTreeRunsFromThePlayersFolderAndAReinstallKeepsTheScores) {
    install(root_ / "first");
    const fs::path moved = root_ / "moved";
    fs::rename(root_ / "first", moved);
    expectDataInstalled(moved);

    const KokmeloRun first = play(moved / KOKMELO_INSTALL_BINDIR / "kokmelo");
    ASSERT_EQ(first.status, 0) << first.err;
    const fs::path stick = dataHome_ / "kokmelo";
    expectLinksInto(stick, moved);
    // The game found its textures and samples through the links.
    EXPECT_TRUE(linesWith(first.out, "Failed loading").empty()) << first.out;
    EXPECT_TRUE(linesWith(first.out, "Couldn't").empty()) << first.out;

    const fs::path scores = stick / "GAME_Kokmelo" / "highscore.dat";
    writeFile(scores, playersScores());
    // The install is replaced by one elsewhere and the old tree removed: every link in the folder is stale.
    install(root_ / "second");
    fs::remove_all(moved);

    const KokmeloRun second = play(root_ / "second" / KOKMELO_INSTALL_BINDIR / "kokmelo");
    ASSERT_EQ(second.status, 0) << second.err;
    expectLinksInto(stick, root_ / "second");
    EXPECT_EQ(readBytes(scores.string()), playersScores());
}

TEST_F(InstalledGame, LeavesThePlayersOwnFilesAndPointsItsLinksAtTheProgramThatRuns) {
    const fs::path prefix = root_ / "prefix";
    install(prefix);
    // The player's folder, chosen with --memstick, with things of their own where links would be, and a link
    // left by another copy of the game that still exists.
    const fs::path stick = root_ / "stick";
    fs::create_directories(stick / "graphics");
    writeFile(stick / "graphics" / "keys.png", "the player's own keyboard");
    writeFile(stick / "README.TXT", "the player's notes");
    writeFile(root_ / "other.prx", "another copy's module");
    fs::create_symlink(root_ / "other.prx", stick / "Kokmelo.prx");
    // Started through a link, as from a folder on the player's PATH.
    fs::create_symlink(prefix / KOKMELO_INSTALL_BINDIR / "kokmelo", root_ / "kokmelo");

    const KokmeloRun run = play(root_ / "kokmelo", {"--memstick", stick.string()});
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_FALSE(fs::exists(dataHome_)) << "the default folder is left alone when --memstick names another";
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(stick / "graphics")));
    EXPECT_EQ(readBytes((stick / "graphics" / "keys.png").string()), "the player's own keyboard");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(stick / "README.TXT")));
    EXPECT_EQ(readBytes((stick / "README.TXT").string()), "the player's notes");
    EXPECT_EQ(fs::read_symlink(stick / "Kokmelo.prx"), fs::canonical(prefix / KOKMELO_INSTALL_LIBDIR / "Kokmelo.prx"));
    EXPECT_EQ(fs::read_symlink(stick / "GAME_Kokmelo" / "Textures"),
              fs::canonical(prefix / KOKMELO_INSTALL_DATADIR / "GAME_Kokmelo" / "Textures"));
}

TEST_F(InstalledGame, AFolderThatCannotBeUsedStopsTheGameWithOneMessage) {
    const fs::path program = root_ / "prefix" / KOKMELO_INSTALL_BINDIR / "kokmelo";
    install(root_ / "prefix");
    writeFile(root_ / "a-file", "");
    fs::create_directories(root_ / "stick-with-file");
    writeFile(root_ / "stick-with-file" / "GAME_Kokmelo", "");

    struct Case {
        const char* what;
        fs::path dataHome;
        std::vector<std::string> options;
        fs::path folder; // the folder the message names
    };
    std::vector<Case> cases = {
        {"a file where the data folder would be", root_ / "a-file", {}, root_ / "a-file" / "kokmelo"},
        {"a file where the game's data folder would be", dataHome_,
         {"--memstick", (root_ / "stick-with-file").string()}, root_ / "stick-with-file"},
    };
    // The super-user may write anywhere; anyone else meets a folder without write permission.
    if (geteuid() != 0) {
        fs::create_directories(root_ / "read-only");
        fs::permissions(root_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"a folder without write permission", dataHome_,
                         {"--memstick", (root_ / "read-only").string()}, root_ / "read-only"});
    }
    for (const Case& c : cases) {
        std::vector<std::string> command = {program.string(), "--headless", "--frames", "30"};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const KokmeloRun run = runProgram(command, root_.string(), {{"XDG_DATA_HOME", c.dataHome.string()}});
        EXPECT_EQ(run.status, 2) << c.what;
        // One line, naming the folder and the way out; nothing of the game, which never started.
        EXPECT_EQ(linesWith(run.err, "").size(), 1u) << c.what << ": " << run.err;
        EXPECT_EQ(run.err.rfind("kokmelo: ", 0), 0u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.folder.string()), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("--memstick DIR"), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
    }
}

TEST_F(InstalledGame, DesktopEntryStartsTheInstalledProgramWithOurIcon) {
    const fs::path prefix = root_ / "prefix";
    install(prefix);
    int sizes = 0;
    for (const auto& folder : fs::directory_iterator(prefix / "share" / "icons" / "hicolor")) {
        const std::string name = folder.path().filename().string();
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(readPngRgb((folder.path() / "apps" / "kokmelo.png").string(), width, height, rgb)) << name;
        EXPECT_EQ(name, std::to_string(width) + "x" + std::to_string(height));
        ++sizes;
    }
    EXPECT_GE(sizes, 3);

    const fs::path entry = prefix / "share" / "applications" / (std::string(kAppId) + ".desktop");
    const std::string text = readBytes(entry.string());
    const fs::path program = prefix / KOKMELO_INSTALL_BINDIR / "kokmelo";
    EXPECT_EQ(linesWith(text, "Exec=").at(0), "Exec=\"" + program.string() + "\"");
    EXPECT_EQ(linesWith(text, "Icon=").at(0), "Icon=kokmelo");

    const KokmeloRun check = runProgram({"desktop-file-validate", entry.string()}, root_.string());
    if (check.status == 127) GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out + check.err, "");
}

// What a software centre and `man` read: the metadata and the manual page pass their checkers without a warning,
// and the program, the metadata's newest release, the manual page and the Debian package all carry the build's
// version.
TEST_F(InstalledGame, MetadataAndManualPageAreCleanAndEveryVersionIsTheBuilds) {
    const fs::path prefix = root_ / "prefix";
    install(prefix);

    const fs::path metainfo = prefix / "share" / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
    const KokmeloRun validate = runProgram({"appstreamcli", "validate", "--no-net", metainfo.string()}, root_.string());
    if (validate.status == 127) GTEST_SKIP() << "appstreamcli is not installed (Debian: appstream)";
    EXPECT_EQ(validate.status, 0) << validate.out << validate.err;
    for (const char* severity : {"E: ", "W: "})
        EXPECT_TRUE(linesWith(validate.out + validate.err, severity).empty()) << validate.out << validate.err;

    const fs::path page = prefix / "share" / "man" / "man6" / "kokmelo.6";
    const KokmeloRun render = runProgram({"groff", "-man", "-ww", "-z", page.string()}, root_.string());
    if (render.status == 127) GTEST_SKIP() << "groff is not installed (Debian: groff-base)";
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.out + render.err, "");

    const KokmeloRun version = runProgram({(prefix / KOKMELO_INSTALL_BINDIR / "kokmelo").string(), "--version"},
                                          root_.string());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kokmelo ") + KOKMELO_VERSION + "\n");
    EXPECT_EQ(between(readBytes(metainfo.string()), "<release version=\"", "\""), KOKMELO_VERSION);
    EXPECT_EQ(between(readBytes(page.string()), "\"Kokmelo ", "\""), KOKMELO_VERSION);
    EXPECT_EQ(between(readBytes((sourceDir() / "debian" / "changelog").string()), "kokmelo (", ")"), KOKMELO_VERSION);
}

} // namespace
