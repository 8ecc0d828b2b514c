// The real kokmelo program as a child process that the caller may kill at any moment, and a watch on the files the
// game touches, for the kill trials and the long run.
#pragma once
#include "run_kokmelo.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A "highscore.dat" that every score above 10 enters: names "LOW", scores 10 down to 1 in both lists. Staged in
// place of the defaults, it lets a short game end in a name entry.
std::string lowHighscoreTable();

// Starts kokmelo headless on the staged folder with the arguments; its standard output and error go to files in
// the folder (".run.out", ".run.err"). Returns the process id.
pid_t startKokmelo(const StagedFolder& stage, const std::vector<std::string>& args);
// Waits for the child; its exit status, or -signal when a signal ended it.
int waitKokmelo(pid_t child);
// Whether the child has ended (it stays to be waited for).
bool kokmeloEnded(pid_t child);

// File events in one folder (inotify): files created, renamed into it, opened, written and closed.
class FolderWatch {
public:
    struct Event {
        enum Kind { created, movedIn, opened, closedWritten } kind;
        std::string name;
    };

    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The events that came within the time (none when it passed without any).
    std::vector<Event> next(std::chrono::microseconds timeout);

private:
    int fd_;
};
