#include "log/window_log.h"

#include "log/log_keeper.h"
#include "files/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace windowLog {
namespace {

// A run's log is read by a person; more than this is a message printed without end.
constexpr size_t kLogBound = 1u << 20;

int terminalFd = STDERR_FILENO; // where the player's lines go
int logFd = -1;
bool verboseRun = false;
LogKeeper* keeper = nullptr;
std::thread copier; // takes what the program prints to the log (and, verbose, onto the terminal)

std::string reason() { return std::strerror(errno); }

// The log file of this run, or -1 with the reason said. Another game on another folder may be writing the log now:
// its log is neither moved aside nor shared.
int openLog(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const int live = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (live >= 0) {
        const bool inUse = ::flock(live, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(live);
        if (inUse) {
            say("the log " + path.string() + " is being written by another Kokmelo; this one's goes to the terminal");
            return -1;
        }
    }
    const std::string kept = path.string() + ".1";
    if (::rename(path.c_str(), kept.c_str()) != 0 && errno != ENOENT) {
        say("cannot keep the last log as " + kept + " (" + reason() + "); the log goes to the terminal");
        return -1;
    }
    // Made new, never opened through a link or over a file someone put there since.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        say("cannot write the log " + path.string() + " (" + reason() + "); it goes to the terminal");
        return -1;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

} // namespace

std::filesystem::path folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::filesystem::path(state) / "kokmelo";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "state" / "kokmelo";
}

void start(bool verbose) {
    const int fd = openLog(folder() / "kokmelo.log");
    if (fd < 0) return;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        say("cannot write the log (" + reason() + "); it goes to the terminal");
        ::close(fd);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    logFd = fd;
    verboseRun = verbose;
    terminalFd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[1]);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the game's lines reach the log as they are printed
    keeper = new LogKeeper(fd, kLogBound);
    const int from = pipeEnds[0], terminal = verbose ? terminalFd : -1;
    copier = std::thread([from, terminal] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(from, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            keeper->add(buffer, static_cast<size_t>(n));
            if (terminal >= 0) writeAll(terminal, buffer, static_cast<size_t>(n));
        }
        keeper->finish();
        ::close(from);
    });
}

void say(const std::string& line) {
    const std::string text = "kokmelo: " + line + "\n";
    std::fflush(stdout);
    std::fflush(stderr);
    if (logFd < 0) {
        writeAll(STDERR_FILENO, text.data(), text.size());
        return;
    }
    // Through standard error, so that the log keeps the order of what was printed; verbose, the copy reaches the
    // terminal too.
    if (!verboseRun) writeAll(terminalFd, text.data(), text.size());
    writeAll(STDERR_FILENO, text.data(), text.size());
}

FILE* terminal() {
    static FILE* file = terminalFd == STDERR_FILENO ? stderr : ::fdopen(::dup(terminalFd), "w");
    return file ? file : stderr;
}

void finish() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::fflush(terminal());
    if (!copier.joinable() || copier.get_id() == std::this_thread::get_id()) return;
    // The pipe's last writers are standard output and error: pointing them elsewhere ends the copy. What is printed
    // after goes straight into the log, or nowhere once the log is cut.
    const int rest = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(rest, STDOUT_FILENO);
    ::dup2(rest, STDERR_FILENO);
    copier.join();
    if (!keeper->cut()) {
        ::dup2(logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
    }
    if (rest >= 0) ::close(rest);
}

} // namespace windowLog
