// The sound thread and the game thread at once, in real time: the game plays, loads, frees and switches the output
// while the sound thread mixes. Built with -DKOKMELO_SANITIZE=thread this is the check that the two threads share
// nothing unguarded (scripts/tsan).
#include "gfx/temp_dir.h"
#include "platform/sound.h"
#include "wav_file.h"

#include "device/backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A console whose audio output takes blocks at the pace of real playback and throws them away.
class RealTimeConsole : public device::Backend {
public:
    RealTimeConsole() { device::setBackend(this); }
    ~RealTimeConsole() override { device::setBackend(nullptr); }

    void vblank(const uint32_t*) override {
        nextVblank_ += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(nextVblank_);
    }
    device::PadState pad() override { return {}; }
    uint64_t clockMicros() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
    }
    bool realTime() const override { return true; }

    bool audioHasRoom(int maxWaitMicros) override {
        const auto deadline = Clock::now() + std::chrono::microseconds(maxWaitMicros);
        Clock::time_point roomAt;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            roomAt = timeOfFrame(queueEnd_ - device::kAudioBlockFrames);
        }
        if (roomAt > deadline) {
            std::this_thread::sleep_until(deadline);
            return false;
        }
        std::this_thread::sleep_until(roomAt);
        return true;
    }
    bool audioSubmit(const int16_t*, int maxWaitMicros) override {
        if (!audioHasRoom(maxWaitMicros)) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        queueEnd_ = std::max(queueEnd_, framesNow()) + device::kAudioBlockFrames;
        ++blocks_;
        return true;
    }
    int blocks() {
        std::lock_guard<std::mutex> lock(mutex_);
        return blocks_;
    }

private:
    int64_t framesNow() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count() * 441 / 10000;
    }
    Clock::time_point timeOfFrame(int64_t frame) const { return start_ + std::chrono::microseconds(frame * 10000 / 441); }

    const Clock::time_point start_ = Clock::now();
    Clock::time_point nextVblank_ = start_;
    std::mutex mutex_;
    int64_t queueEnd_ = 0;
    int blocks_ = 0;
};

// Whether the sound thread still runs. The system lists a thread a moment longer than it runs: once its wait for
// the end has joined it, a thread still listed is already leaving, marked as exiting (flag 0x4 in its stat line),
// and runs none of our code.
bool soundThreadRunning() {
    constexpr unsigned long kExiting = 0x4;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "KokmeloAudio") continue;
        std::ifstream statFile(task.path() / "stat");
        std::string stat;
        if (!std::getline(statFile, stat)) continue; // gone meanwhile
        // After the name in brackets: state, parent, group, session, terminal, terminal group, flags.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string field;
        for (int i = 0; i < 7; ++i) fields >> field;
        if ((std::stoul(field) & kExiting) == 0) return true;
    }
    return false;
}

TEST(SoundThreads, GameAndSoundThreadShareTheLibrarySafely) {
    TempDir dir;
    writeWav(dir.file("tone.wav"), squareWave(8000, 8000));
    writeWav(dir.file("click.wav"), squareWave(500, 12000));
    RealTimeConsole console;
    ASSERT_EQ(initSound(), 1);
    // The thread names itself as it starts.
    const auto named = Clock::now() + std::chrono::seconds(2);
    while (!soundThreadRunning() && Clock::now() < named) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(soundThreadRunning());

    SAMPLE* tone = nullptr;
    SAMPLE* click = nullptr;
    ASSERT_EQ(loadSample(dir.file("tone.wav").c_str(), tone), 1);
    ASSERT_EQ(loadSample(dir.file("click.wav").c_str(), click), 1);
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < frame % 10; ++i) playSample(i % 2 ? tone : click);
        if (frame % 15 == 7) { // a game ends while its sample still sounds, the next one begins
            freeSample(tone);
            ASSERT_EQ(loadSample(dir.file("tone.wav").c_str(), tone), 1);
        }
        if (frame % 20 == 10) MikMod_DisableOutput();
        if (frame % 20 == 14) MikMod_EnableOutput();
        console.vblank(nullptr);
    }
    freeSample(tone);
    freeSample(click);
    shutdownSound();

    EXPECT_FALSE(soundThreadRunning()) << "the sound thread outlived the library";
    // About 40 frames with output at 60 frames a second, 43 blocks a second.
    EXPECT_GT(console.blocks(), 10);
}

} // namespace
