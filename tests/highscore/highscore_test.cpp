// The highscore lists and "highscore.dat": defaults, places, insertion byte for byte, odd files, display lines,
// refusals, and saves that fail or are killed half way.
#include "frontend/highscore.h"
#include "frontend/highscore_internal.h"
#include "fsync_trace.h"
#include "gfx/temp_dir.h"
#include "io_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kClassic = 0, kColor = 1;

struct Entry {
    uint32_t score;
    char name[4];
    int32_t place;
};
using List = std::vector<Entry>;

List defaultList(int gameType) {
    const uint32_t classic[] = {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000};
    const uint32_t color[] = {50000, 45000, 40000, 35000, 30000, 25000, 20000, 15000, 10000, 5000};
    List list;
    const uint32_t* scores = gameType == kClassic ? classic : color;
    for (int i = 0; i < 10; ++i) list.push_back({scores[i], {'P', 'S', 'P', 0}, i + 1});
    return list;
}

void putLittleEndian(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The file as it must be: CLASSIC's ten entries, then COLOR's, twelve little-endian bytes each.
Bytes fileBytes(const List& classic, const List& color) {
    Bytes bytes;
    for (const List* list : {&classic, &color}) {
        for (const Entry& e : *list) {
            putLittleEndian(bytes, e.score);
            bytes.insert(bytes.end(), e.name, e.name + 4);
            putLittleEndian(bytes, static_cast<uint32_t>(e.place));
        }
    }
    return bytes;
}
Bytes defaultBytes() { return fileBytes(defaultList(kClassic), defaultList(kColor)); }

// The list after a new entry took its place: those below move down one, the last falls off.
List withEntry(List list, const Entry& entry) {
    list.insert(list.begin() + (entry.place - 1), entry);
    list.pop_back();
    return list;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string captured(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

HighscoreEntry newEntry(uint32_t score, const char* name, int place) {
    HighscoreEntry entry{score, {}, place};
    std::memcpy(entry.name, name, 4);
    return entry;
}

// Runs body in a child process; true when it returned true. The child's standard output joins the parent's.
bool inChild(const std::function<bool()>& body) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        bool ok = body();
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Permissions bind everyone but the superuser: a test running as root drops to an ordinary user first.
bool becomeOrdinaryUser() { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }

class Highscore : public testing::Test {
protected:
    void SetUp() override {
        resetHighscoreTable();
        setHighscoreSaveHook(nullptr);
        clearFaults();
    }
    std::string path() const { return dir.file("highscore.dat"); }
    std::string load() {
        return captured([&] { loadHighscores(dir.path().c_str()); });
    }
    std::string insert(const HighscoreEntry& entry, int gameType) {
        return captured([&] { insertHighscore(entry, gameType); });
    }
    // Files in the folder other than highscore.dat: what a save left behind.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
            if (f.path().filename() != "highscore.dat") stray.push_back(f.path());
        }
        return stray;
    }
    std::vector<std::string> lines(int gameType) {
        formatHighscoreLines(gameType);
        std::vector<std::string> result;
        for (int i = 0; i < kHighscoreEntries; ++i) result.push_back(highscoreLine(i));
        return result;
    }

    TempDir dir;
};

TEST_F(Highscore, FirstRunCreatesTheFileWithTheDefaults) {
    EXPECT_EQ(load(), "");
    EXPECT_EQ(readFile(path()), defaultBytes());
    EXPECT_TRUE(strayFiles().empty());
    EXPECT_EQ(lines(kClassic)[0], "10000  PSP");
    EXPECT_EQ(lines(kClassic)[9], "01000  PSP");
    EXPECT_EQ(lines(kColor)[0], "50000  PSP");
    EXPECT_EQ(lines(kColor)[9], "05000  PSP");
}

TEST_F(Highscore, PlaceOfAScore) {
    struct Case {
        int gameType;
        uint32_t score;
        int place;
    };
    const Case cases[] = {
        {kClassic, 1000, 0},  // equal to the last: misses the list
        {kClassic, 1001, 10}, //
        {kClassic, 10000, 2}, // equal to the first: goes below it
        {kClassic, 10001, 1}, //
        {kColor, 5000, 0},    //
        {kColor, 45001, 2},   //
        {kClassic, 0x80000000u, 1}, // compared unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findHighscorePlace(c.score, c.gameType), c.place) << "score " << c.score << " type " << c.gameType;
    }
}

TEST_F(Highscore, InsertionShiftsTheListAndRewritesTheFileByteForByte) {
    struct Case {
        int gameType;
        uint32_t score;
        int place;
    };
    const Case cases[] = {{kClassic, 10001, 1}, {kClassic, 1001, 10}, {kColor, 50001, 1}, {kColor, 5001, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.gameType << " place " << c.place);
        resetHighscoreTable();
        std::filesystem::remove(path());
        load();
        ASSERT_EQ(findHighscorePlace(c.score, c.gameType), c.place);
        EXPECT_EQ(insert(newEntry(c.score, "NEW", c.place), c.gameType), "");

        List lists[2] = {defaultList(kClassic), defaultList(kColor)};
        lists[c.gameType] = withEntry(lists[c.gameType], {c.score, {'N', 'E', 'W', 0}, c.place});
        // The other game type's half stays as it was.
        EXPECT_EQ(readFile(path()), fileBytes(lists[kClassic], lists[kColor]));
        EXPECT_STREQ(highscoreEntry(c.place, c.gameType).name, "NEW");
        EXPECT_TRUE(strayFiles().empty());
    }
}

// A save lasts through a power cut: the new table is on the disk before it takes the old one's name, and the
// folder's entry of the rename is on the disk before the save is done.
TEST_F(Highscore, ASaveSyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    load();
    const Bytes before = readFile(path());
    startFsyncTrace(path());
    insert(newEntry(10001, "NEW", 1), kClassic);
    const std::vector<FsyncCall> calls = fsyncTrace();
    const Bytes after = readFile(path());
    ASSERT_NE(after, before);
    const std::string oldTable(before.begin(), before.end()), newTable(after.begin(), after.end());

    // A file synced with the new table in it while highscore.dat still held the old one.
    size_t newFile = calls.size();
    for (size_t i = 0; i < calls.size() && newFile == calls.size(); ++i)
        if (!calls[i].folder && calls[i].bytes == newTable && calls[i].watchedBytes == oldTable) newFile = i;
    ASSERT_LT(newFile, calls.size()) << "the new file was not synced before the rename";
    // Then the folder, once highscore.dat is the new table.
    bool folderSynced = false;
    for (size_t i = newFile + 1; i < calls.size(); ++i)
        folderSynced = folderSynced || (calls[i].folder && calls[i].path == std::filesystem::canonical(dir.path()) &&
                                        calls[i].watchedBytes == newTable);
    EXPECT_TRUE(folderSynced) << "the folder was not synced after the rename";
}

TEST_F(Highscore, ALongerFileGivesItsFirstTableAndIsRewrittenWhole) {
    List classic = defaultList(kClassic);
    classic[0] = {77777, {'B', 'I', 'G', 0}, 1};
    Bytes bytes = fileBytes(classic, defaultList(kColor));
    bytes.resize(300, 0xEE);
    writeFile(path(), bytes);

    EXPECT_EQ(load(), "");
    EXPECT_EQ(highscoreEntry(1, kClassic).score, 77777u);
    EXPECT_EQ(insert(newEntry(1500, "NEW", 10), kClassic), "");
    classic[9] = {1500, {'N', 'E', 'W', 0}, 10};
    EXPECT_EQ(readFile(path()), fileBytes(classic, defaultList(kColor)));
}

// A file the load cannot read a table from (a short file, or a read that fails) leaves the defaults in memory, and
// is kept under a name of its own before the first save replaces it: never over an older one, and only once.
TEST_F(Highscore, ATableThatCouldNotBeReadIsKeptBeforeTheFirstSave) {
    List classic = defaultList(kClassic);
    classic[0] = {77777, {'O', 'L', 'D', 0}, 1};
    const Bytes table = fileBytes(classic, defaultList(kColor));
    struct Case {
        const char* what;
        Bytes file;
        IoCall failing;
        int nth; // 0: nothing fails
        const char* loadMessage;
        int keptBefore; // highscore.dat.bad, .bad.1, ... already there
        const char* keptAs;
        bool hardLinks = true; // else the file is copied
    };
    const Case cases[] = {
        {"a short file", Bytes(100, 0x11), IoCall::fread, 0, "Wrong filesize for highscore.dat!! (0)\n", 0,
         "highscore.dat.bad"},
        {"the seek to the end fails", table, IoCall::fseek, 1, "Couldn't read highscore.dat!!\n", 0,
         "highscore.dat.bad"},
        {"the seek back fails", table, IoCall::fseek, 2, "Couldn't read highscore.dat!!\n", 1, "highscore.dat.bad.1"},
        {"the read fails", table, IoCall::fread, 1, "Wrong filesize for highscore.dat!! (0)\n", 2,
         "highscore.dat.bad.2"},
        {"no hard links", table, IoCall::fread, 1, "Wrong filesize for highscore.dat!! (0)\n", 0,
         "highscore.dat.bad", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetHighscoreTable();
        for (const std::string& stray : strayFiles()) std::filesystem::remove(stray);
        writeFile(path(), c.file);
        std::vector<Bytes> older;
        for (int n = 0; n < c.keptBefore; ++n) {
            older.push_back(Bytes(10, uint8_t(n)));
            writeFile(path() + (n == 0 ? ".bad" : ".bad." + std::to_string(n)), older.back());
        }
        if (c.nth > 0) failCall(c.failing, c.nth, EIO);

        EXPECT_EQ(load(), c.loadMessage);
        EXPECT_EQ(highscoreEntry(1, kClassic).score, 10000u) << "the defaults";
        EXPECT_EQ(readFile(path()), c.file) << "left alone until a save";
        if (!c.hardLinks) failCall(IoCall::link, 1, EPERM);
        EXPECT_EQ(insert(newEntry(60000, "NEW", 1), kColor),
                  std::string("highscore.dat could not be read; it is kept as ") + c.keptAs + "\n");
        EXPECT_EQ(readFile(dir.file(c.keptAs)), c.file);
        const List color = withEntry(defaultList(kColor), {60000, {'N', 'E', 'W', 0}, 1});
        EXPECT_EQ(readFile(path()), fileBytes(defaultList(kClassic), color));
        for (int n = 0; n < c.keptBefore; ++n)
            EXPECT_EQ(readFile(path() + (n == 0 ? ".bad" : ".bad." + std::to_string(n))), older[n]);

        EXPECT_EQ(insert(newEntry(1500, "TWO", 10), kClassic), "") << "kept once";
        EXPECT_EQ(strayFiles().size(), size_t(c.keptBefore + 1));
    }
}

TEST_F(Highscore, DisplayLinesAreCutToTheirTwelveBytes) {
    List classic = defaultList(kClassic);
    classic[0] = {999, {'A', 'B', 'C', 0}, 1};
    classic[1] = {123456, {'A', 'B', 'C', 0}, 2};
    classic[2] = {12345, {'W', 'X', 'Y', 'Z'}, 3}; // no NUL in its four bytes
    classic[3] = {123456, {'W', 'X', 'Y', 'Z'}, 4};
    classic[9] = {1234567, {'W', 'X', 'Y', 'Z'}, 10}; // the last line: nothing lies behind its buffer
    writeFile(path(), fileBytes(classic, defaultList(kColor)));
    ASSERT_EQ(load(), "");

    const std::vector<std::string> shown = lines(kClassic);
    EXPECT_EQ(shown[0], "00999  ABC");
    EXPECT_EQ(shown[1], "123456  ABC");
    EXPECT_EQ(shown[2], "12345  WXYZ");
    EXPECT_EQ(shown[3], "123456  WXY");
    EXPECT_EQ(shown[9], "1234567  WX");
}

std::string directoryOfLength(const std::string& base, std::size_t length) {
    std::string path = base;
    while (path.size() < length) path += "/" + std::string(std::min<std::size_t>(length - path.size() - 1, 200), 'd');
    std::filesystem::create_directories(path);
    return path;
}

TEST_F(Highscore, TheLongestDataDirectoryThatFitsThe1024BytePathWorks) {
    // "/highscore.dat" and the NUL take 15 of the 1024 bytes.
    const std::string longest = directoryOfLength(dir.path(), 1009);
    EXPECT_EQ(captured([&] {
                  loadHighscores(longest.c_str());
                  insertHighscore(newEntry(10001, "NEW", 1), kClassic);
              }),
              "");
    EXPECT_EQ(readFile(longest + "/highscore.dat").size(), 240u);
}

TEST_F(Highscore, ADataDirectoryWithNoRoomOrNoNameIsRefusedAndNothingIsSaved) {
    // An empty one is what the main flow hands on when the module's folder did not fit: never the disk's root.
    const struct {
        std::string directory, message;
    } cases[] = {
        {directoryOfLength(dir.path(), 1010),
         "Data directory too long for highscore.dat!! The highscores will not be saved.\n"},
        {"", "No data directory for highscore.dat!! The highscores will not be saved.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        resetHighscoreTable();
        EXPECT_EQ(captured([&] { loadHighscores(c.directory.c_str()); }), c.message);
        EXPECT_EQ(highscoreEntry(1, kClassic).score, 10000u);

        EXPECT_EQ(insert(newEntry(10001, "NEW", 1), kClassic),
                  "No path for highscore.dat!! The new entry stays in memory only.\n");
        EXPECT_EQ(highscoreEntry(1, kClassic).score, 10001u);
        EXPECT_FALSE(std::filesystem::exists(c.directory + "/highscore.dat"));
    }
}

TEST_F(Highscore, FilesAndFoldersThatCannotBeWrittenStayAsTheyAre) {
    struct Case {
        const char* what;
        mode_t folderMode, fileMode;
        bool insertion; // else a load
        const char* message;
        uint32_t firstScore; // the CLASSIC list's first score afterwards
    };
    const Case cases[] = {
        {"unreadable file at load", 0777, 0200, false, "Couldn't open or create highscore.dat!!!\n", 10000},
        {"read-only file at load", 0777, 0444, false, "", 77777}, // the player's table, shown
        {"read-only folder", 0555, 0666, true, "Couldn't write highscore.dat!!!\n", 20000},
        {"read-only file", 0777, 0444, true, "Couldn't write highscore.dat!!!\n", 20000},
    };
    List classic = defaultList(kClassic);
    classic[0] = {77777, {'O', 'L', 'D', 0}, 1};
    const Bytes old = fileBytes(classic, defaultList(kColor));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetHighscoreTable();
        writeFile(path(), old);
        load();
        chmod(path().c_str(), c.fileMode);
        chmod(dir.path().c_str(), c.folderMode);

        const std::string output = captured([&] {
            EXPECT_TRUE(inChild([&] {
                if (!becomeOrdinaryUser()) return false;
                if (!c.insertion) {
                    resetHighscoreTable();
                    loadHighscores(dir.path().c_str());
                } else { // the table and its path come from the load before the fork
                    insertHighscore(newEntry(20000, "NEW", 1), kClassic); // kept in memory
                }
                return highscoreEntry(1, kClassic).score == c.firstScore;
            }));
        });
        chmod(dir.path().c_str(), 0700);
        chmod(path().c_str(), 0600);
        EXPECT_EQ(output, c.message);
        EXPECT_EQ(readFile(path()), old);
        EXPECT_TRUE(strayFiles().empty());
    }
}

TEST_F(Highscore, AFailedWriteLeavesTheOldFileWhole) {
    // A file size limit of 100 bytes stands in for a full disk.
    auto withFullDisk = [](const std::function<bool()>& body) {
        return [body] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0 && body();
        };
    };
    // Saving an entry: the old table stays on the disk, the new one in memory.
    load();
    const Bytes old = readFile(path());
    const std::string saveOutput = captured([&] {
        EXPECT_TRUE(inChild(withFullDisk([] {
            insertHighscore(newEntry(20000, "NEW", 1), kClassic);
            return highscoreEntry(1, kClassic).score == 20000;
        })));
    });
    EXPECT_EQ(saveOutput, "Couldn't write highscore.dat!!\n");
    EXPECT_EQ(readFile(path()), old);
    EXPECT_TRUE(strayFiles().empty());

    // Filling a new file with the defaults: it stays empty, and the next run fills it.
    std::filesystem::remove(path());
    const std::string loadOutput = captured([&] {
        EXPECT_TRUE(inChild(withFullDisk([this] {
            loadHighscores(dir.path().c_str());
            return highscoreEntry(1, kClassic).score == 10000;
        })));
    });
    EXPECT_EQ(loadOutput, "Couldn't write highscore.dat!!\n");
    EXPECT_EQ(readFile(path()).size(), 0u);
    EXPECT_TRUE(strayFiles().empty());
    EXPECT_EQ(load(), "");
    EXPECT_EQ(readFile(path()), defaultBytes());
}

TEST_F(Highscore, ASaveKilledBeforeTheRenameLeavesTheOldTable) {
    load();
    const Bytes old = readFile(path());

    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        // Stops once the new table lies flushed in its own file, for the parent to kill.
        setHighscoreSaveHook([] { raise(SIGSTOP); });
        insertHighscore(newEntry(20000, "NEW", 1), kClassic);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::vector<std::string> stray = strayFiles();
    const Bytes halfSaved = stray.size() == 1 ? readFile(stray[0]) : Bytes{};
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The new table lay whole beside the old file, which the kill left as it was.
    const List classic = withEntry(defaultList(kClassic), {20000, {'N', 'E', 'W', 0}, 1});
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(halfSaved, fileBytes(classic, defaultList(kColor)));
    EXPECT_EQ(readFile(path()), old);

    // The next run reads the old table and saves past the leftover file.
    resetHighscoreTable();
    EXPECT_EQ(load(), "");
    EXPECT_EQ(highscoreEntry(1, kClassic).score, 10000u);
    EXPECT_EQ(insert(newEntry(30000, "TWO", 1), kClassic), "");
    const List afterNextRun = withEntry(defaultList(kClassic), {30000, {'T', 'W', 'O', 0}, 1});
    EXPECT_EQ(readFile(path()), fileBytes(afterNextRun, defaultList(kColor)));
    EXPECT_EQ(strayFiles(), stray);
}

// A failed sync of the new file is a failed save; a failed sync of the folder after the rename leaves the new table
// in place, which may not survive a power cut.
TEST_F(Highscore, ASyncThatFailsSaysWhatItMeans) {
    const struct {
        const char* what;
        int nth;
        const char* message;
        bool saved;
    } cases[] = {
        {"the new file's sync", 1, "Couldn't write highscore.dat!!\n", false},
        {"the folder's sync", 2,
         "highscore.dat is saved, but its folder could not be synced: the save may not survive a power cut!\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetHighscoreTable();
        std::filesystem::remove(path());
        load();
        failCall(IoCall::fsync, c.nth, EIO);
        EXPECT_EQ(insert(newEntry(20000, "NEW", 1), kClassic), c.message);
        const List classic = withEntry(defaultList(kClassic), {20000, {'N', 'E', 'W', 0}, 1});
        EXPECT_EQ(readFile(path()), c.saved ? fileBytes(classic, defaultList(kColor)) : defaultBytes());
        EXPECT_TRUE(strayFiles().empty());
    }
}

// A player may keep the table elsewhere and leave a link in its place: the link stays, and the file it leads to is
// replaced. A link that leads to no file is never followed to create one.
TEST_F(Highscore, HighscoreDatAsALink) {
    TempDir elsewhere;
    const std::string kept = elsewhere.file("scores.bin");
    List classic = defaultList(kClassic);
    classic[0] = {77777, {'L', 'N', 'K', 0}, 1};
    const Bytes linked = fileBytes(classic, defaultList(kColor));
    const char* const noFile = "highscore.dat is a link that leads to no file!! The highscores will not be saved.\n";
    const char* const noSave = "highscore.dat is a link that leads to no file!! The new entry stays in memory only.\n";
    struct Case {
        const char* what;
        std::string target;
        bool targetIsFile;
    };
    const Case cases[] = {
        {"a regular file", kept, true},
        {"nowhere", elsewhere.file("missing/scores.bin"), false},
        {"a device", "/dev/null", false},
        {"a folder", elsewhere.path(), false},
        {"itself", path(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetHighscoreTable();
        std::filesystem::remove(path());
        writeFile(kept, linked);
        std::filesystem::create_symlink(c.target, path());

        EXPECT_EQ(load(), c.targetIsFile ? "" : noFile);
        EXPECT_EQ(highscoreEntry(1, kClassic).score, c.targetIsFile ? 77777u : 10000u);
        EXPECT_EQ(insert(newEntry(80000, "NEW", 1), kClassic), c.targetIsFile ? "" : noSave);

        EXPECT_TRUE(std::filesystem::is_symlink(path()));
        EXPECT_EQ(std::filesystem::read_symlink(path()), c.target);
        EXPECT_TRUE(strayFiles().empty());
        std::vector<std::string> beside;
        for (const auto& f : std::filesystem::directory_iterator(elsewhere.path())) beside.push_back(f.path());
        EXPECT_EQ(beside, std::vector<std::string>{kept}) << "nothing made beside the target";
        const List saved = withEntry(classic, {80000, {'N', 'E', 'W', 0}, 1});
        EXPECT_EQ(readFile(kept), c.targetIsFile ? fileBytes(saved, defaultList(kColor)) : linked);
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(Highscore, ANewFileIsReadableByAllAndWritableByItsOwnerLessTheUmask) {
    for (const mode_t mask : {mode_t(0), mode_t(027)}) {
        SCOPED_TRACE(mask);
        resetHighscoreTable();
        std::filesystem::remove(path());
        const mode_t old = umask(mask);
        load();
        insert(newEntry(20000, "NEW", 1), kClassic);
        umask(old);
        struct stat status;
        ASSERT_EQ(stat(path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644 & ~mask);
    }
}

} // namespace
