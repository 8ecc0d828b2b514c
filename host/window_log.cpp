/*
 * Routes standard output and error into a log file while keeping a descriptor to the terminal for
 * the player's lines. In verbose mode a thread copies a pipe into both; finish repoints the
 * streams at the log so the pipe closes and the thread ends. terminal() picks its stream on its
 * first call, so that call belongs after start.
 */
#include "window_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace windowLog {
namespace {

int terminalFd = STDERR_FILENO; // where the player's lines go
int logFd = -1;
std::thread tee; // verbose: copies what the program prints into the log and onto the terminal

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // Retries after a signal; any other error, or a write of nothing, drops the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace

std::filesystem::path folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored; without HOME the path is relative to the working
    // directory.
    if (state && state[0] == '/') return std::filesystem::path(state) / "kokmelo";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "state" / "kokmelo";
}

void start(bool verbose) {
    const std::filesystem::path path = folder() / "kokmelo.log";
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Errors only land in ec: with no previous log, nothing is rotated.
    std::filesystem::rename(path, path.string() + ".1", ec); // the previous run's log, if any
    // O_APPEND stops the several descriptors sharing this file from overwriting each other.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        say("cannot write the log " + path.string() + " (" + std::strerror(errno) +
            "); it goes to the terminal");
        return;
    }
    // Text buffered so far still reaches the terminal, not the log.
    std::fflush(stdout);
    std::fflush(stderr);
    logFd = fd;
    // The terminal is kept at descriptor 3 or above, since STDERR_FILENO is repointed below.
    terminalFd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    int out = fd;
    int pipeEnds[2] = {-1, -1};
    if (verbose && ::pipe2(pipeEnds, O_CLOEXEC) == 0) out = pipeEnds[1];
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the game's lines reach the log as they are printed
    // With the spare write end closed, standard output and error are the pipe's only writers.
    if (out != fd) {
        ::close(pipeEnds[1]);
        const int from = pipeEnds[0], terminal = terminalFd;
        tee = std::thread([from, fd, terminal] {
            char buffer[4096];
            // read returns 0 once every write end is closed.
            for (ssize_t n; (n = ::read(from, buffer, sizeof buffer)) != 0;) {
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) break;
                writeAll(fd, buffer, static_cast<size_t>(n));
                writeAll(terminal, buffer, static_cast<size_t>(n));
            }
            ::close(from);
        });
    }
}

void say(const std::string& line) {
    const std::string text = "kokmelo: " + line + "\n";
    std::fflush(stderr);
    writeAll(terminalFd, text.data(), text.size());
    if (logFd >= 0) writeAll(logFd, text.data(), text.size());
}

FILE* terminal() {
    static FILE* file = terminalFd == STDERR_FILENO ? stderr : ::fdopen(::dup(terminalFd), "w");
    return file ? file : stderr;
}

void finish() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::fflush(terminal());
    if (!tee.joinable()) return;
    // The pipe's last writers are standard output and error: pointing them at the log ends the copy.
    ::dup2(logFd, STDOUT_FILENO);
    ::dup2(logFd, STDERR_FILENO);
    tee.join();
}

} // namespace windowLog
