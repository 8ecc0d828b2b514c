// The console's clock as both front ends keep it: it moves by 1/60 s at every vertical blank. The window paces the
// vertical blanks in real time, the headless run as fast as it can; either way a recorded run replays exactly.
#pragma once
#include <atomic>
#include <cstdint>

class FrameClock {
public:
    explicit FrameClock(uint64_t startTick) : startTick_(startTick) {}
    uint64_t tick() const { return startTick_ + elapsedMicros(); }
    uint64_t frames() const { return frames_.load(); }
    uint64_t elapsedMicros() const { return frames_.load() * 1000000 / 60; }
    uint64_t advance() { return frames_.fetch_add(1) + 1; }

private:
    const uint64_t startTick_;
    std::atomic<uint64_t> frames_{0};
};

// 2026-01-01 00:00:00 in microseconds since 0001-01-01: the headless clock's start unless told otherwise.
constexpr uint64_t kDefaultHeadlessStartTick = 63902822400000000ull;
