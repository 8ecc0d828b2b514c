// Keeping a highscore.dat that could not be read, before a save replaces it.
#include "frontend/highscore_keep.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file's path with ".bad.999" after it.
constexpr std::size_t kKeptPathBytes = PATH_MAX + 16;
// The kept file's permissions when it has to be copied, less the umask.
constexpr mode_t kKeptFileMode = 0644;

// Copies the file byte for byte to a new file of that name (for file systems without hard links).
bool copyFile(const char* from, const char* to) {
    const int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kKeptFileMode);
    if (out < 0) {
        const int reason = errno;
        close(in);
        errno = reason;
        return false;
    }
    char buffer[4096];
    ssize_t n = 0;
    bool copied = true;
    while (copied && (n = read(in, buffer, sizeof buffer)) > 0) copied = write(out, buffer, std::size_t(n)) == n;
    copied = copied && n == 0 && fsync(out) == 0;
    close(in);
    copied = close(out) == 0 && copied;
    if (!copied) unlink(to);
    errno = copied ? 0 : EIO;
    return copied;
}

} // namespace

bool keepUnreadFile(const char* path, char* keptName, std::size_t size) {
    keptName[0] = '\0';
    char keptPath[kKeptPathBytes];
    for (int n = 0; n < 1000; ++n) {
        if (n == 0) std::snprintf(keptPath, sizeof keptPath, "%s.bad", path);
        else std::snprintf(keptPath, sizeof keptPath, "%s.bad.%d", path, n);
        // A second name for the same bytes: nothing needs to be read, which is what failed.
        bool kept = link(path, keptPath) == 0;
        if (!kept && errno == ENOENT) return true; // the file is gone: nothing to keep
        if (!kept && errno != EEXIST) kept = copyFile(path, keptPath);
        if (kept) {
            const char* slash = std::strrchr(keptPath, '/');
            std::snprintf(keptName, size, "%s", slash ? slash + 1 : keptPath);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}
