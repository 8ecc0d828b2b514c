#include "sdl_audio.h"

#include "device/backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr Uint32 kBlockBytes = device::kAudioBlockFrames * 2 * sizeof(int16_t);
constexpr Uint32 kMaxQueuedBytes = 2 * kBlockBytes;
// Room comes when the device takes a block (every 23 ms): checking once a millisecond is plenty.
constexpr auto kPollSlice = std::chrono::microseconds(1000);

} // namespace

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = device::kAudioRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = device::kAudioBlockFrames;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0); // SDL converts if the device differs
    if (!device_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlAudio::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ != 0;
}

// Without a device there is never room; the caller still waits its time, so that it never spins.
bool SdlAudio::roomNow() { return device_ && SDL_GetQueuedAudioSize(device_) < kMaxQueuedBytes; }

bool SdlAudio::hasRoom(int maxWaitMicros) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(maxWaitMicros);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (roomNow()) return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kPollSlice, deadline - now));
    }
}

bool SdlAudio::submit(const int16_t* block, int maxWaitMicros) {
    if (!hasRoom(maxWaitMicros)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ && SDL_QueueAudio(device_, block, kBlockBytes) == 0;
}

void SdlAudio::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
