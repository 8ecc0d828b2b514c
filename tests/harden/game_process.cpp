/*
 * Runs the kokmelo executable as a forked child, and watches one folder's file events through
 * inotify. startKokmelo forks and execs the program with its output sent to files in the staged
 * folder. The caller then either polls kokmeloEnded, which leaves the child to be waited for, or
 * reaps it with waitKokmelo. FolderWatch holds one inotify descriptor from construction to
 * destruction, and each next call waits up to its time-out and splits one read into events.
 */
#include "game_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string lowHighscoreTable() {
    // Twenty 12-byte records, ten per list: the score's low byte at offset 0, the name at 4, the
    // place at 8, every other byte zero. i = 0 gives score 10 and place 1, i = 9 gives score 1 and
    // place 10, and i = 10 starts the second list over.
    std::string table(240, '\0');
    for (int i = 0; i < 20; ++i) {
        table[12 * i] = char(10 - i % 10);
        table.replace(12 * i + 4, 3, "LOW");
        table[12 * i + 8] = char(1 + i % 10);
    }
    return table;
}

pid_t startKokmelo(const StagedFolder& stage, const std::vector<std::string>& args) {
    const char* build = std::getenv("KOKMELO_BUILD");
    std::vector<std::string> command = {std::string(build ? build : ".") + "/kokmelo", "--module", stage.modulePath()};
    command.insert(command.end(), args.begin(), args.end());
    const std::string outPath = stage.file(".run.out"), errPath = stage.file(".run.err");
    // What this process has yet to print must not be printed by the child as well.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // A failed redirect or folder change exits with 127, the same status as a failed execv,
        // and waitKokmelo reports it as such.
        if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) _exit(127);
        if (chdir(stage.path().c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (std::string& a : command) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

int waitKokmelo(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

bool kokmeloEnded(pid_t child) {
    siginfo_t info{};
    // WNOWAIT leaves the child to be reaped later. Under WNOHANG a running child leaves si_pid at
    // 0, and a waitid error also counts as ended.
    return waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

FolderWatch::FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_OPEN | IN_CLOSE_WRITE) < 0)
        throw std::runtime_error("cannot watch " + folder);
}

FolderWatch::~FolderWatch() { close(fd_); }

std::vector<FolderWatch::Event> FolderWatch::next(std::chrono::microseconds timeout) {
    std::vector<Event> events;
    pollfd p{fd_, POLLIN, 0};
    // poll counts milliseconds; shorter waits are spun out with a zero time-out.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The time left is cut to whole milliseconds: with 1500 microseconds left, poll waits 1 ms
        // and the last 500 are spun with zero time-outs.
        if (poll(&p, 1, int(std::max<int64_t>(left.count(), 0))) > 0) break;
        if (std::chrono::steady_clock::now() >= deadline) return events;
    }
    alignas(inotify_event) char buffer[16384];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    // A failed read gives -1 and no events. One record may set several mask bits, each making its
    // own event, and the records lie sizeof(inotify_event) plus the name length apart.
    for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = e->len ? e->name : "";
        if (e->mask & IN_CREATE) events.push_back({Event::created, name});
        if (e->mask & IN_MOVED_TO) events.push_back({Event::movedIn, name});
        if (e->mask & IN_OPEN) events.push_back({Event::opened, name});
        if (e->mask & IN_CLOSE_WRITE) events.push_back({Event::closedWritten, name});
        at += ssize_t(sizeof(inotify_event) + e->len);
    }
    return events;
}
