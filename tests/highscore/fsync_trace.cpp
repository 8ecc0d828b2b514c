/*
 * Defines fsync in the test binary so that it takes the place of the C library's. Each call notes
 * the descriptor's path, whether it is a folder, and the file's and watched file's contents, then
 * syncs. startFsyncTrace empties the record and sets the watched path.
 */
#include "fsync_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

std::vector<FsyncCall> calls;
std::string watched;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

void startFsyncTrace(const std::string& watchedFile) {
    calls.clear();
    watched = watchedFile;
}

std::vector<FsyncCall> fsyncTrace() { return calls; }

extern "C" int fsync(int fd) {
    FsyncCall call;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[4096];
    // One byte fewer than the buffer is asked for, and n is taken as the length because readlink
    // adds no NUL.
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    call.path = n > 0 ? std::string(target, size_t(n)) : "";
    struct stat status;
    call.folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    // Read through the descriptor's own link: it reaches the file even under a temporary name, or opened to write.
    if (!call.folder) call.bytes = contents(link);
    if (!watched.empty()) call.watchedBytes = contents(watched);
    calls.push_back(call);
    // Calling fsync here would call this function again, so the sync goes through the raw system
    // call.
    return int(syscall(SYS_fsync, fd));
}
