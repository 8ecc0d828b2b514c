#include "files/replace_file.h"

#include "files/message_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string reason() { return std::strerror(errno); }

// What the path stands for when it is replaced: itself, or the regular file its link leads to. False with error
// when there is nothing that may be replaced.
bool findTarget(const fs::path& path, fs::path& target, bool& exists, std::string& error) {
    struct stat status;
    target = path;
    exists = false;
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        error = "cannot reach " + path.string() + " (" + reason() + ")";
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        char real[PATH_MAX];
        if (!::realpath(path.c_str(), real) || ::stat(real, &status) != 0 || !S_ISREG(status.st_mode)) {
            error = path.string() + " is a link that leads to no file";
            return false;
        }
        target = real;
    } else if (!S_ISREG(status.st_mode)) {
        error = path.string() + " is not a regular file";
        return false;
    }
    // A file the player may not write is refused as opening it for writing would be, not replaced behind its back.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = path.string() + " cannot be written (" + reason() + ")";
        return false;
    }
    ::close(fd);
    exists = true;
    return true;
}

// A new file beside the target under a name no other writer uses, with the permissions of the file it replaces.
int createBeside(const fs::path& target, bool exists, fs::path& fresh) {
    struct stat status;
    const bool keepMode = exists && ::stat(target.c_str(), &status) == 0;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        fresh = target.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".new";
        const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (keepMode && ::fchmod(fd, status.st_mode & 07777) != 0) {
                const int saved = errno;
                ::close(fd);
                ::unlink(fresh.c_str());
                errno = saved;
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Makes the rename itself last: the folder's entry is what a crash would otherwise lose.
void syncFolder(const fs::path& file) {
    const int fd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileRead readSmallFile(const fs::path& path, std::size_t maxBytes, std::string& text, std::string& error,
                       bool pipeAllowed) {
    text.clear();
    // A named pipe the caller allows is waited on until its writer comes, as the player asked; any other is opened
    // without waiting, since one without a writer would hold the open for ever, and then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (pipeAllowed ? 0 : O_NONBLOCK));
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::missing;
        error = "cannot read " + path.string() + " (" + reason() + ")";
        return FileRead::refused;
    }
    struct stat status;
    const bool statted = ::fstat(fd, &status) == 0;
    const bool pipe = statted && S_ISFIFO(status.st_mode) && pipeAllowed;
    if (!statted || (!S_ISREG(status.st_mode) && !pipe)) {
        error = path.string() + (statted && S_ISDIR(status.st_mode) ? " is a folder" : " is not a regular file");
        ::close(fd);
        return FileRead::refused;
    }
    bool tooLarge = !pipe && static_cast<std::size_t>(status.st_size) > maxBytes;
    char buffer[65536];
    while (!tooLarge) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path.string() + " (" + reason() + ")";
            ::close(fd);
            return FileRead::refused;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        tooLarge = text.size() > maxBytes;
    }
    ::close(fd);
    if (tooLarge) {
        text.clear();
        error = path.string() + " is larger than " + sizeText(maxBytes);
        return FileRead::refused;
    }
    return FileRead::read;
}

bool replaceFile(const fs::path& path, const std::string& text, std::string& error,
                 const std::function<void()>& beforeRename) {
    fs::path target;
    bool exists = false;
    if (!findTarget(path, target, exists, error)) return false;
    std::error_code ec;
    if (!exists) fs::create_directories(path.parent_path(), ec);
    fs::path fresh;
    const int fd = createBeside(target, exists, fresh);
    if (fd < 0) {
        error = "cannot write beside " + path.string() + " (" + reason() + ")";
        return false;
    }
    const bool written = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        error = "cannot write " + path.string() + " (" + std::strerror(written ? errno : writeErrno) + ")";
        ::unlink(fresh.c_str());
        return false;
    }
    if (beforeRename) beforeRename();
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + path.string() + " (" + reason() + ")";
        ::unlink(fresh.c_str());
        return false;
    }
    syncFolder(target);
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return errno = EIO, false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readWholeFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}
