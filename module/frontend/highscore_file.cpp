// "highscore.dat": read once when the menu loads, replaced whole whenever an entry is made.
//
// The file is never rewritten in place: the new table goes to a fresh file beside it, is flushed to the disk and
// then renamed over the old one, so a crash, a kill or a full disk at any moment leaves either the old table or the
// new one, never an empty or torn file. A player may keep the file elsewhere and leave a link in its place: the
// table is then read from and saved beside the file the link leads to, so the link stays. Nothing is ever created
// through a link that leads nowhere, nor over anything but a regular file. A file that could not be read is kept
// aside before the first save replaces it, so no table is lost to a passing read error.
#include "frontend/highscore_internal.h"
#include "frontend/highscore_keep.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFileName[] = "/highscore.dat";
// A new file's permissions, less the umask.
constexpr mode_t kNewFileMode = 0644;

// Formed once at load and kept for saving; empty when there is no place to save to.
char highscorePath[1024];
// The load found a file but could not read a table from it.
bool keepBeforeSaving = false;
void (*saveHook)() = nullptr;

enum class SaveResult { saved, savedUnsynced, cannotOpen, cannotWrite, noFileBehindLink, cannotKeepOld };

// What "highscore.dat" stands for: the file that is read and replaced (for a link, the file it leads to).
struct Target {
    enum Kind { missing, regularFile, notAFile, linkToNoFile } kind;
    char path[PATH_MAX];
};

Target findTarget() {
    Target target{Target::missing, {}};
    std::snprintf(target.path, sizeof target.path, "%s", highscorePath);
    struct stat status;
    if (lstat(highscorePath, &status) != 0) {
        if (errno != ENOENT) target.kind = Target::notAFile;
        return target;
    }
    if (S_ISLNK(status.st_mode)) {
        // A link to nowhere, a loop, or a link to a device or a folder: there is no file to replace.
        if (!realpath(highscorePath, target.path) || stat(target.path, &status) != 0 || !S_ISREG(status.st_mode))
            target.kind = Target::linkToNoFile;
        else
            target.kind = Target::regularFile;
        return target;
    }
    target.kind = S_ISREG(status.st_mode) ? Target::regularFile : Target::notAFile;
    return target;
}

// The old file could be opened for writing (or does not exist yet). A read-only highscore.dat is refused as
// opening it for writing would be refused, rather than replaced behind its owner's back.
bool mayReplaceFile(const Target& target) {
    if (target.kind == Target::missing) return true;
    int fd = open(target.path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Makes a file beside path for the new table, with the permissions of the file it replaces, or those of a new file.
int createBeside(const Target& target, char* tempPath, std::size_t size) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(tempPath, size, "%s.%d-%u", target.path, int(getpid()), attempt);
        const int fd = open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0) {
            struct stat status;
            if (target.kind == Target::regularFile && stat(target.path, &status) == 0 &&
                fchmod(fd, status.st_mode & 0777) != 0) {
                close(fd);
                unlink(tempPath);
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Makes the rename itself last: the folder's entry is what a crash would otherwise lose.
bool syncFolder(const char* path) {
    char folder[PATH_MAX];
    std::snprintf(folder, sizeof folder, "%s", path);
    char* slash = std::strrchr(folder, '/');
    if (!slash) return false;
    slash[slash == folder ? 1 : 0] = '\0';
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder; their renames are as lasting as they get.
    bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

SaveResult saveTable(const unsigned char* table) {
    const Target target = findTarget();
    if (target.kind == Target::linkToNoFile) return SaveResult::noFileBehindLink;
    if (target.kind == Target::notAFile || !mayReplaceFile(target)) return SaveResult::cannotOpen;
    if (keepBeforeSaving) {
        char keptName[PATH_MAX];
        if (!keepUnreadFile(target.path, keptName, sizeof keptName)) return SaveResult::cannotKeepOld;
        if (keptName[0] != '\0') std::printf("highscore.dat could not be read; it is kept as %s\n", keptName);
        keepBeforeSaving = false;
    }
    char tempPath[PATH_MAX + 32];
    int fd = createBeside(target, tempPath, sizeof tempPath);
    if (fd < 0) return SaveResult::cannotOpen;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(tempPath);
        return SaveResult::cannotOpen;
    }
    bool written = std::fwrite(table, kHighscoreTableBytes, 1, file) == 1 && std::fflush(file) == 0 && fsync(fd) == 0;
    if (written && saveHook) saveHook();
    written = std::fclose(file) == 0 && written;
    written = written && std::rename(tempPath, target.path) == 0;
    if (!written) {
        unlink(tempPath);
        return SaveResult::cannotWrite;
    }
    return syncFolder(target.path) ? SaveResult::saved : SaveResult::savedUnsynced;
}

// Prints what a save that did not go as planned means for the player.
void reportSave(SaveResult result, bool atLoad) {
    switch (result) {
    case SaveResult::saved: break;
    case SaveResult::savedUnsynced:
        std::printf("highscore.dat is saved, but its folder could not be synced: the save may not survive a power "
                    "cut!\n");
        break;
    // Filling a new file at load has always said two marks, whatever failed.
    case SaveResult::cannotOpen:
        std::printf(atLoad ? "Couldn't write highscore.dat!!\n" : "Couldn't write highscore.dat!!!\n");
        break;
    case SaveResult::cannotWrite: std::printf("Couldn't write highscore.dat!!\n"); break;
    case SaveResult::noFileBehindLink:
        std::printf("highscore.dat is a link that leads to no file!! The new entry stays in memory only.\n");
        break;
    case SaveResult::cannotKeepOld:
        std::printf("Couldn't keep the unreadable highscore.dat!! The new entry stays in memory only.\n");
        break;
    }
}

// Opens the file for reading as the game opens it, for reading and writing, creating a missing one. A file the
// player may only read is read all the same: its table is shown, and each save of it is refused.
FILE* openForLoad(const Target& target) {
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (target.kind == Target::missing ? O_NOFOLLOW : 0);
    int fd = open(target.path, flags, kNewFileMode);
    const bool readOnly = fd < 0 && target.kind == Target::regularFile && (errno == EACCES || errno == EROFS);
    if (readOnly) fd = open(target.path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, readOnly ? "rb" : "r+b");
    if (!file) close(fd);
    return file;
}

} // namespace

void readHighscoreFile(const char* dataDirectory, unsigned char* table) {
    keepBeforeSaving = false;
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
    const Target target = findTarget();
    if (target.kind == Target::linkToNoFile) {
        std::printf("highscore.dat is a link that leads to no file!! The highscores will not be saved.\n");
        return;
    }
    FILE* file = target.kind == Target::notAFile ? nullptr : openForLoad(target);
    if (!file) {
        std::printf("Couldn't open or create highscore.dat!!!\n");
        keepBeforeSaving = target.kind == Target::regularFile;
        return;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::printf("Couldn't read highscore.dat!!\n");
        keepBeforeSaving = true;
    } else if (size > 0) {
        // A longer file gives its first block; a shorter one leaves the table as it was.
        unsigned char block[kHighscoreTableBytes];
        std::size_t blocks = std::fread(block, sizeof block, 1, file);
        if (blocks == 1) {
            std::memcpy(table, block, sizeof block);
        } else {
            // A read error as well as a short file.
            std::printf("Wrong filesize for highscore.dat!! (%d)\n", static_cast<int>(blocks));
            keepBeforeSaving = true;
        }
    }
    std::fclose(file);
    // A new or empty file receives the table in memory, by the same safe replacement as every save.
    if (size == 0) reportSave(saveTable(table), true);
}

void writeHighscoreFile(const unsigned char* table) {
    if (highscorePath[0] == '\0') {
        std::printf("No path for highscore.dat!! The new entry stays in memory only.\n");
        return;
    }
    reportSave(saveTable(table), false);
}

void setHighscoreSaveHook(void (*hook)()) { saveHook = hook; }
