#include "audio/headless_audio.h"

#include "device/backend.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr uint64_t kBlockFrames = device::kAudioBlockFrames;
// The sound thread fills the queue within a millisecond or so, but a loaded machine can keep it from running for far
// longer (a quarter of a second was seen), and a clock that moved on without it would make the capture differ from
// the same run's elsewhere. Only a sound thread that is missing altogether (one that could not be created) waits
// this out, and then only once.
constexpr auto kFillWait = std::chrono::seconds(10);

uint64_t framesAt(uint64_t elapsedMicros) { return (elapsedMicros * device::kAudioRate + 500000) / 1000000; }

} // namespace

HeadlessAudio::HeadlessAudio(std::string capturePath) : capturePath_(std::move(capturePath)) {
    if (!capturePath_.empty() && !capture_.open(capturePath_)) captureFailed_ = true;
}

bool HeadlessAudio::roomLocked() const { return queueEnd_ <= now_ + kBlockFrames; }

bool HeadlessAudio::producerExpectedLocked() const { return playing_ && !producerAbsent_; }

bool HeadlessAudio::hasRoom(int maxWaitMicros) {
    std::unique_lock<std::mutex> lock(mutex_);
    producerAbsent_ = false;
    if (maxWaitMicros <= 0) return roomLocked(); // a wait of no time would still be a system call
    return changed_.wait_for(lock, std::chrono::microseconds(maxWaitMicros), [this] { return roomLocked(); });
}

bool HeadlessAudio::submit(const int16_t* block, int maxWaitMicros) {
    std::unique_lock<std::mutex> lock(mutex_);
    producerAbsent_ = false;
    if (!changed_.wait_for(lock, std::chrono::microseconds(maxWaitMicros), [this] { return roomLocked(); }))
        return false;
    const uint64_t start = std::max(queueEnd_, now_);
    if (!finished_) capture_.place(start, block, kBlockFrames);
    queueEnd_ = start + kBlockFrames;
    lock.unlock();
    changed_.notify_all();
    return true;
}

void HeadlessAudio::setPlaying(bool playing) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = playing;
        if (playing) {
            // After a time without output the next block starts now, whenever the sound thread comes round.
            queueEnd_ = std::max(queueEnd_, now_);
            producerAbsent_ = false;
        }
    }
    changed_.notify_all();
}

void HeadlessAudio::waitFilledLocked(std::unique_lock<std::mutex>& lock) {
    if (!producerExpectedLocked()) return;
    if (!changed_.wait_for(lock, kFillWait, [this] { return !roomLocked() || !producerExpectedLocked(); }))
        producerAbsent_ = true;
}

void HeadlessAudio::advanceTo(uint64_t elapsedMicros) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The queue must reach past the old time before the clock moves (this matters only right after the output was
    // switched on), and is filled again for the new time before the game's next frame begins.
    waitFilledLocked(lock);
    now_ = std::max(now_, framesAt(elapsedMicros));
    changed_.notify_all();
    waitFilledLocked(lock);
}

bool HeadlessAudio::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_) {
        finished_ = true;
        if (capture_.isOpen() && !capture_.close(now_)) captureFailed_ = true;
    }
    return !captureFailed_;
}

uint64_t HeadlessAudio::queueEnd() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queueEnd_;
}

uint64_t HeadlessAudio::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}
