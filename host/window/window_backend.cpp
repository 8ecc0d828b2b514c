#include "window/window_backend.h"

#include "pspctrl.h"

#include <SDL.h>

#include <cstring>

namespace {
constexpr size_t kFramePixels = size_t{device::kScreenWidth} * device::kScreenHeight;
} // namespace

WindowBackend::WindowBackend(const HostOptions& options, std::optional<PadTimeline> script, uint64_t startTick,
                             SdlAudio& audio, const TapSettings& taps)
    : options_(options), script_(std::move(script)), clock_(startTick), stats_(options.stats), audio_(audio),
      taps_(taps, PSP_CTRL_RTRIGGER), frame_(kFramePixels, 0), pacer_(std::chrono::steady_clock::now()) {}

WindowBackend::~WindowBackend() {
    if (record_) std::fclose(record_);
}

bool WindowBackend::openRecording(std::string& error) {
    if (options_.recordPath.empty()) return true;
    record_ = std::fopen(options_.recordPath.c_str(), "w");
    if (!record_) {
        error = "cannot write the recording " + options_.recordPath + ": " + std::strerror(errno);
        return false;
    }
    writeRecordLine("TICK " + std::to_string(clock_.tick()));
    return true;
}

void WindowBackend::writeRecordLine(const std::string& line) {
    std::fprintf(record_, "%s\n", line.c_str());
    std::fflush(record_); // a closed window or a crash keeps what was played
}

void WindowBackend::vblank(const uint32_t* frame) {
    stats_.waitBegins();
    bool changed = false;
    bool unseen = false; // a frame the next follows at once is never on show: not compared
    {
        std::lock_guard<std::mutex> lock(mutex_);
        unseen = pacer_.followedAtOnce() && frame != nullptr && displayOn_;
    }
    if (!unseen) {
        // Only a frame that differs from the one on show is handed over: an idle menu costs no drawing at all.
        std::lock_guard<std::mutex> lock(frameMutex_);
        const bool switched = (frame != nullptr) != displayOn_;
        displayOn_ = frame != nullptr;
        for (int y = 0; y < device::kScreenHeight; ++y) {
            uint32_t* row = &frame_[size_t{static_cast<size_t>(y)} * device::kScreenWidth];
            if (!frame) {
                if (!switched) break;
                std::memset(row, 0, device::kScreenWidth * sizeof(uint32_t));
                fresh_.addRow(y);
                changed = true;
            } else if (fresh_.update(y, row, frame + size_t{static_cast<size_t>(y)} * device::kFrameStride)) {
                changed = true;
            }
        }
    }
    if (changed && notify_) notify_();

    // Pace the vertical blanks in real time; while the window has no focus or the quit question is asked, the
    // console stands still.
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_until(lock, pacer_.blank(changed), [this] { return stopped_ || (pacer_.ahead() && inputCame_); });
    wake_.wait(lock, [this] { return stopped_ || still_ == 0; });
    if (stopped_) wake_.wait(lock, [] { return false; }); // parked for good: the window thread ends the process
    pacer_.resumed(std::chrono::steady_clock::now(), inputCame_);
    inputCame_ = false;
    const uint64_t count = clock_.advance();
    if (options_.frames && count >= *options_.frames) {
        limitReached_ = true;
        lock.unlock();
        if (notify_) notify_();
    }
    stats_.waitEnds();
}

device::PadState WindowBackend::pad() {
    device::PadState pad;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pad = script_ ? script_->at(clock_.frames()) : taps_.frame();
    }
    if (record_ && (!recordedPad_ || recordedPad_->buttons != pad.buttons || recordedPad_->x != pad.x ||
                    recordedPad_->y != pad.y)) {
        writeRecordLine(formatPadLine(clock_.frames(), pad));
        recordedPad_ = pad;
    }
    return pad;
}

void WindowBackend::setLivePad(const device::PadState& pad, uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (taps_.hold(pad, ms)) inputCameLocked(lock);
}

std::optional<uint32_t> WindowBackend::repeatKeys(uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<uint32_t> due;
    if (taps_.repeat(ms, due)) inputCameLocked(lock);
    return due;
}

void WindowBackend::inputCameLocked(std::unique_lock<std::mutex>& lock) {
    inputCame_ = true;
    const bool wake = pacer_.ahead(); // the game thread waits longer than a period: it answers now instead
    lock.unlock();
    if (wake) wake_.notify_all();
}

void WindowBackend::setStill(Still reason, bool still) {
    bool paused = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const unsigned was = still_;
        still_ = still ? (still_ | reason) : (still_ & ~unsigned{reason});
        if (was != 0 && still_ == 0) pacer_.restart(std::chrono::steady_clock::now());
        if (still_ != 0) taps_.releaseAll(); // keys let go meanwhile are never seen going up
        paused = still_ != 0;
    }
    audio_.setPaused(paused);
    wake_.notify_all();
}

bool WindowBackend::drawFrame(const FrameDrawer& draw, bool whole) {
    std::lock_guard<std::mutex> lock(frameMutex_);
    if (whole) fresh_.addAll();
    if (fresh_.empty()) return false;
    draw(frame_, fresh_);
    fresh_.clear();
    return true;
}

void WindowBackend::readFrame(const FrameReader& read) {
    std::lock_guard<std::mutex> lock(frameMutex_);
    read(frame_);
}

bool WindowBackend::frameLimitReached() const {
    std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(mutex_));
    return limitReached_;
}

void WindowBackend::stopGame() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}
