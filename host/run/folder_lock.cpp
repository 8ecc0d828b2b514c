#include "run/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr const char* kLockFile = ".kokmelo.lock";
} // namespace

FolderLock lockGameFolder(const std::filesystem::path& folder, std::string& error) {
    const std::string path = (folder / kLockFile).string();
    // The file stays when the game ends: removing it could part two copies that opened it at that moment.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    const int openErrno = errno;
    // A lock file the player may only read (one left by a run as root) locks as well: flock needs no writing.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot lock " + folder.string() + " for the game (" + path + ": " + std::strerror(openErrno) + ")";
        return FolderLock::failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock::taken; // fd stays open until the process ends
    const int reason = errno;
    close(fd);
    if (reason == EWOULDBLOCK) {
        error = "Kokmelo is already running with " + folder.string();
        return FolderLock::heldByAnother;
    }
    error = "cannot lock " + folder.string() + " for the game (" + path + ": " + std::strerror(reason) + ")";
    return FolderLock::failed;
}
