/*
 * Writes text to path by way of path.new: open it, write all the text, fsync, close, then rename
 * it over path, removing path.new on any failure. readWholeFile reads a file whole in binary mode.
 */
#include "replace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

bool replaceFile(const std::filesystem::path& path, const std::string& text, std::string& error,
                 const std::function<void()>& beforeRename) {
    std::error_code ec;
    // The error is ignored here; a folder that cannot be made shows up as the open's failure
    // below.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path fresh = path.string() + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + fresh.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write cut short by a signal is retried; a zero or failing write ends the loop with
        // done short, which marks the write as failed.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool written = done == text.size() && ::fsync(fd) == 0;
    // errno is saved before close, which could overwrite it.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        error = "cannot write " + fresh.string() + ": " + std::strerror(writeErrno);
        ::unlink(fresh.c_str());
        return false;
    }
    // By this point the new file is complete on disk, so a caller's hook sees it whole.
    if (beforeRename) beforeRename();
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

bool readWholeFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}
