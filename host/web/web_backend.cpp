#include "web/web_backend.h"

#include "frames/frame_limit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>
#endif

namespace {

constexpr auto kPeriod = std::chrono::microseconds(16667);
// How often a still console looks whether the page is back.
constexpr auto kStillPoll = std::chrono::milliseconds(20);
constexpr int kBlockFrames = device::kAudioBlockFrames;

// Waits until the page's worklet has taken more audio than `seen`, or until the deadline.
void waitForAudioTaken(std::atomic<int32_t>& read, int32_t seen, std::chrono::microseconds left) {
#ifdef __EMSCRIPTEN__
    // The worklet wakes this wait (Atomics.notify) whenever it has taken a quantum from the ring.
    emscripten_futex_wait(reinterpret_cast<volatile void*>(&read), uint32_t(seen), double(left.count()) / 1000.0);
#else
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(left, std::chrono::milliseconds(1)));
    (void)read;
    (void)seen;
#endif
}

} // namespace

WebBackend::WebBackend(const HostOptions& options, std::optional<PadTimeline> script, uint64_t startTick)
    : options_(options), script_(std::move(script)), clock_(startTick), stats_(options.stats), link_(pageLink()),
      next_(Clock::now() + kPeriod) {
    link_.stick.store(kStickAtRest);
}

void WebBackend::publish(const uint32_t* frame) {
    const int32_t serial = link_.frameSerial.load(std::memory_order_relaxed) + 1;
    uint32_t* out = link_.frames[serial % 2];
    for (int y = 0; y < device::kScreenHeight; ++y)
        std::memcpy(out + y * device::kScreenWidth, frame + y * device::kFrameStride,
                    device::kScreenWidth * sizeof(uint32_t));
    link_.frameSerial.store(serial, std::memory_order_release);
}

bool WebBackend::waitWhileStill() {
    if (!link_.still.load(std::memory_order_acquire)) return false;
    link_.standingStill.store(1, std::memory_order_release);
    while (link_.still.load(std::memory_order_acquire)) std::this_thread::sleep_for(kStillPoll);
    link_.standingStill.store(0, std::memory_order_release);
    return true;
}

void WebBackend::vblank(const uint32_t* frame) {
    stats_.waitBegins();
    if (frame) publish(frame);
    // The page's own refresh may be 60, 120 or 144 Hz: the console keeps to 60 by the clock, and a frame that came
    // late starts the beat afresh rather than running the frames after it in a burst.
    const Clock::time_point now = Clock::now();
    if (waitWhileStill()) {
        next_ = Clock::now() + kPeriod;
    } else if (now > next_ + kPeriod) {
        ++late_;
        next_ = now + kPeriod;
    } else {
        std::this_thread::sleep_until(next_);
        next_ += kPeriod;
    }
    const uint64_t count = clock_.advance();
    if (options_.frames && count >= *options_.frames) endRun();
    stats_.waitEnds();
}

void WebBackend::reportStats() const {
    if (!options_.stats) return;
    stats_.report(stderr);
    std::fprintf(stderr, "kokmelo: stats: %llu of %llu vertical blanks late\n", static_cast<unsigned long long>(late_),
                 static_cast<unsigned long long>(clock_.frames()));
}

void WebBackend::endRun() {
    std::fflush(stdout);
    reportStats();
    endAtFrameLimit(clock_.frames(), 0);
}

device::PadState WebBackend::pad() {
    if (script_) return script_->at(clock_.frames());
    device::PadState state;
    state.buttons = uint32_t(link_.buttons.load(std::memory_order_relaxed));
    const int32_t stick = link_.stick.load(std::memory_order_relaxed);
    state.x = uint8_t(stick & 0xFF);
    state.y = uint8_t((stick >> 8) & 0xFF);
    return state;
}

bool WebBackend::audioHasRoom(int maxWaitMicros) {
    const auto deadline = Clock::now() + std::chrono::microseconds(maxWaitMicros);
    for (;;) {
        const int32_t read = link_.audioRead.load(std::memory_order_acquire);
        // The counters wrap (after 13 hours of sound): their difference is taken as the page takes it, modulo 2^32.
        const uint32_t queued = uint32_t(link_.audioWritten.load(std::memory_order_relaxed)) - uint32_t(read);
        if (queued <= uint32_t(kAudioRingFrames - kBlockFrames)) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        waitForAudioTaken(link_.audioRead, read,
                          std::chrono::duration_cast<std::chrono::microseconds>(deadline - now));
    }
}

bool WebBackend::audioSubmit(const int16_t* block, int maxWaitMicros) {
    if (!audioHasRoom(maxWaitMicros)) return false;
    const int32_t written = link_.audioWritten.load(std::memory_order_relaxed);
    for (int frame = 0; frame < kBlockFrames; ++frame) {
        const int at = int((uint32_t(written) + uint32_t(frame)) % uint32_t(kAudioRingFrames));
        link_.audioRing[2 * at] = block[2 * frame];
        link_.audioRing[2 * at + 1] = block[2 * frame + 1];
    }
    link_.audioWritten.store(int32_t(uint32_t(written) + uint32_t(kBlockFrames)), std::memory_order_release);
    return true;
}

void WebBackend::audioPlaying(bool playing) { link_.audioPlaying.store(playing ? 1 : 0, std::memory_order_release); }
