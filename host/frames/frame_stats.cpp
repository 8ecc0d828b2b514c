/*
 * Times each frame's work, from waitEnds to the next waitBegins, and sums the times up as
 * nearest-rank percentiles. Both ends and summary take the mutex, so the summary may be made on
 * another thread while frames are still being timed; summary sorts a copy, so timing goes on with
 * the list untouched.
 */
#include "frames/frame_stats.h"

#include <algorithm>
#include <cmath>

void FrameStats::waitBegins() {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    // Before the first wait has ended there is no start, so the first waitBegins times nothing.
    if (working_)
        workNanos_.push_back(uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now - workStart_).count()));
    working_ = false;
}

void FrameStats::waitEnds() {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    workStart_ = now;
    working_ = true;
}

std::string FrameStats::summary() const {
    std::vector<uint64_t> sorted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sorted = workNanos_;
    }
    const size_t n = sorted.size();
    if (n == 0) return "0 frames timed";
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time that at least the given share of the frames did not exceed.
    auto micros = [&](double share) {
        // With n = 200, share 0.99 gives rank 198 and share 1.0 the largest; the max keeps the
        // rank at 1 or above.
        const size_t rank = std::max<size_t>(1, size_t(std::ceil(share * double(n))));
        return double(sorted[rank - 1]) / 1000.0;
    };
    char line[160];
    std::snprintf(line, sizeof line, "%zu frames timed, work per frame: median %.1f us, 99th percentile %.1f us, "
                  "maximum %.1f us", n, micros(0.5), micros(0.99), micros(1.0));
    return line;
}

void FrameStats::report(FILE* to) const {
    if (enabled_) std::fprintf(to, "kokmelo: stats: %s\n", summary().c_str());
}
