// How long the game thread works on each frame: from the end of one wait for the vertical blank to the start of the
// next. With --stats the host prints the figures in one line at the end of a run.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class FrameStats {
public:
    // A disabled one keeps nothing and reports nothing.
    explicit FrameStats(bool enabled) : enabled_(enabled) {}

    // Called on the game thread as its wait for the vertical blank begins and ends.
    void waitBegins();
    void waitEnds();

    // "N frames timed, work per frame: median A us, 99th percentile B us, maximum C us"
    std::string summary() const;
    // Writes "kokmelo: stats: " and the summary as one line, when enabled.
    void report(FILE* to) const;

private:
    using Clock = std::chrono::steady_clock;

    const bool enabled_;
    mutable std::mutex mutex_; // the window's thread may report while the game thread still counts
    bool working_ = false;
    Clock::time_point workStart_;
    std::vector<uint64_t> workNanos_;
};
