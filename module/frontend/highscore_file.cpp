// "highscore.dat": read once when the menu loads, replaced whole whenever an entry is made.
//
// The file is never rewritten in place: the new table goes to a fresh file beside it, is flushed to the disk and
// then renamed over the old one, so a crash, a kill or a full disk at any moment leaves either the old table or the
// new one, never an empty or torn file.
#include "frontend/highscore_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFileName[] = "/highscore.dat";

// Formed once at load and kept for saving; empty when there is no place to save to.
char highscorePath[1024];
void (*saveHook)() = nullptr;

enum class SaveResult { saved, cannotOpen, cannotWrite };

// The old file could be opened for writing (or does not exist yet). A read-only highscore.dat, or a folder of that
// name, is refused as opening it for writing would be refused, rather than replaced behind its owner's back.
bool mayReplaceFile() {
    int fd = open(highscorePath, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    close(fd);
    return true;
}

// The new file takes the old one's permissions.
mode_t fileMode() {
    struct stat status;
    return stat(highscorePath, &status) == 0 ? (status.st_mode & 0777) : 0644;
}

// Makes the rename itself last: the folder's entry is what a crash would otherwise lose.
bool syncFolder() {
    char folder[sizeof highscorePath];
    std::size_t length = std::strlen(highscorePath) - (sizeof kFileName - 1);
    std::memcpy(folder, highscorePath, length);
    folder[length] = '\0';
    int fd = open(length > 0 ? folder : "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder; their renames are as lasting as they get.
    bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

SaveResult saveTable(const unsigned char* table) {
    if (!mayReplaceFile()) return SaveResult::cannotOpen;
    char tempPath[sizeof highscorePath + 8];
    std::snprintf(tempPath, sizeof tempPath, "%s.XXXXXX", highscorePath);
    int fd = mkostemp(tempPath, O_CLOEXEC);
    if (fd < 0) return SaveResult::cannotOpen;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(tempPath);
        return SaveResult::cannotOpen;
    }
    bool written = fchmod(fd, fileMode()) == 0 && std::fwrite(table, kHighscoreTableBytes, 1, file) == 1 &&
                   std::fflush(file) == 0 && fsync(fd) == 0;
    if (written && saveHook) saveHook();
    written = std::fclose(file) == 0 && written;
    written = written && std::rename(tempPath, highscorePath) == 0;
    if (!written) {
        unlink(tempPath);
        return SaveResult::cannotWrite;
    }
    return syncFolder() ? SaveResult::saved : SaveResult::cannotWrite;
}

} // namespace

void readHighscoreFile(const char* dataDirectory, unsigned char* table) {
    // The main flow empties the data directory when the module's folder does not fit it: the file would then be
    // looked for at the root of the disk, so the table stays in memory instead.
    if (dataDirectory[0] == '\0') {
        highscorePath[0] = '\0';
        std::printf("No data directory for highscore.dat!! The highscores will not be saved.\n");
        return;
    }
    int length = std::snprintf(highscorePath, sizeof highscorePath, "%s%s", dataDirectory, kFileName);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof highscorePath) {
        highscorePath[0] = '\0';
        std::printf("Data directory too long for highscore.dat!! The highscores will not be saved.\n");
        return;
    }
    // "a+" creates a missing file (empty) and refuses one that cannot be both read and written; it never truncates.
    FILE* file = std::fopen(highscorePath, "a+");
    if (!file) {
        std::printf("Couldn't open or create highscore.dat!!!\n");
        return;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size > 0) {
        // A longer file gives its first block; a shorter one leaves the table as it was.
        unsigned char block[kHighscoreTableBytes];
        std::size_t blocks = std::fread(block, sizeof block, 1, file);
        if (blocks == 1) {
            std::memcpy(table, block, sizeof block);
        } else {
            std::printf("Wrong filesize for highscore.dat!! (%d)\n", static_cast<int>(blocks));
        }
    }
    std::fclose(file);
    // A new or empty file receives the table in memory, by the same safe replacement as every save.
    if (size == 0 && saveTable(table) != SaveResult::saved) std::printf("Couldn't write highscore.dat!!\n");
}

void writeHighscoreFile(const unsigned char* table) {
    if (highscorePath[0] == '\0') {
        std::printf("No path for highscore.dat!! The new entry stays in memory only.\n");
        return;
    }
    switch (saveTable(table)) {
    case SaveResult::saved: break;
    case SaveResult::cannotOpen: std::printf("Couldn't write highscore.dat!!!\n"); break;
    case SaveResult::cannotWrite: std::printf("Couldn't write highscore.dat!!\n"); break;
    }
}

void setHighscoreSaveHook(void (*hook)()) { saveHook = hook; }
