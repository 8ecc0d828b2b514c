#include "audio/sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <cstring>

SdlAudio::~SdlAudio() { close(); }

// SDL holds its device lock while it calls pull, which takes ours: so no SDL call on the device is ever made with
// our lock held.
bool SdlAudio::open() {
    if (isOpen()) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = device::kAudioRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = device::kAudioBlockFrames;
    wanted.callback = pull;
    wanted.userdata = this;
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0); // SDL converts if need be
    if (!opened) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        device_ = opened;
        readAt_ = queued_ = 0;
    }
    SDL_PauseAudioDevice(opened, 0);
    return true;
}

bool SdlAudio::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ != 0;
}

// SDL's audio thread: hands the device what is queued, silence for the rest.
void SdlAudio::pull(void* self, Uint8* stream, int length) {
    auto& audio = *static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
    {
        std::lock_guard<std::mutex> lock(audio.mutex_);
        while (wanted > 0 && audio.queued_ > 0) {
            const size_t n = std::min({wanted, audio.queued_, kQueueSamples - audio.readAt_});
            std::memcpy(out, &audio.queue_[audio.readAt_], n * sizeof(int16_t));
            out += n;
            wanted -= n;
            audio.queued_ -= n;
            audio.readAt_ = (audio.readAt_ + n) % kQueueSamples;
        }
    }
    std::memset(out, 0, wanted * sizeof(int16_t));
    if (audio.muted_) std::memset(stream, 0, static_cast<size_t>(length));
    audio.roomCame_.notify_all();
}

bool SdlAudio::hasRoom(int maxWaitMicros) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (maxWaitMicros <= 0) return roomLocked(); // a wait of no time would still be a system call
    // Without a device there is never room, but the caller still waits its time, so that it never spins.
    return roomCame_.wait_for(lock, std::chrono::microseconds(maxWaitMicros), [this] { return roomLocked(); });
}

bool SdlAudio::submit(const int16_t* block, int maxWaitMicros) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!roomCame_.wait_for(lock, std::chrono::microseconds(maxWaitMicros), [this] { return roomLocked(); }))
        return false;
    size_t writeAt = (readAt_ + queued_) % kQueueSamples;
    for (size_t done = 0; done < kBlockSamples;) {
        const size_t n = std::min(kBlockSamples - done, kQueueSamples - writeAt);
        std::memcpy(&queue_[writeAt], block + done, n * sizeof(int16_t));
        done += n;
        writeAt = (writeAt + n) % kQueueSamples;
    }
    queued_ += kBlockSamples;
    return true;
}

void SdlAudio::setPaused(bool paused) {
    SDL_AudioDeviceID current;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        current = device_;
    }
    if (current) SDL_PauseAudioDevice(current, paused ? 1 : 0);
}

void SdlAudio::close() {
    SDL_AudioDeviceID closing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing = device_;
        device_ = 0;
        queued_ = 0;
    }
    if (!closing) return;
    // Outside the lock: closing waits for SDL's audio thread, which may be waiting for the lock in pull.
    SDL_CloseAudioDevice(closing);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    roomCame_.notify_all();
}
