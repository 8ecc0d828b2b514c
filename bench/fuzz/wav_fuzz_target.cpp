// libFuzzer target for the sample loader: every input is handed to loadSample as a file, with the sound system
// running on a stand-in console whose audio output takes blocks only when asked. A sample that loads is played and
// two blocks are mixed from it, then it is freed: so whatever the loader lets through also meets the mixer.
#include "platform/sound.h"

#include "device/backend.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

class MixOnRequest : public device::Backend {
public:
    void vblank(const uint32_t*) override {}
    device::PadState pad() override { return {}; }
    uint64_t clockMicros() override { return 0; }
    bool realTime() const override { return true; }

    bool audioHasRoom(int maxWaitMicros) override {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::microseconds(maxWaitMicros), [&] { return wanted_ > 0; });
    }
    bool audioSubmit(const int16_t*, int maxWaitMicros) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::microseconds(maxWaitMicros), [&] { return wanted_ > 0; }))
            return false;
        --wanted_;
        changed_.notify_all();
        return true;
    }

    // Lets the sound thread mix and hand over this many blocks, and waits until it has.
    void mix(int blocks) {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_ = blocks;
        changed_.notify_all();
        changed_.wait(lock, [&] { return wanted_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int wanted_ = 0;
};

MixOnRequest console;

int memoryFile() {
    static const int fd = memfd_create("wav-fuzz-input", 0);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    device::setBackend(&console);
    // The library's own messages are not findings; the loader's refusals would flood the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    if (initSound() != 1) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memoryFile();
    if (fd < 0) std::abort();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);

    SAMPLE* sample = reinterpret_cast<SAMPLE*>(0x1);
    const int result = loadSample(path, sample);
    if (result == 1) {
        if (!sample) std::abort();
        playSample(sample);
        console.mix(2);
        freeSample(sample);
    } else if (result != 4 || sample) {
        std::abort();
    }
    return 0;
}
