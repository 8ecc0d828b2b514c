// Plays like a game for a number of seconds: samples every few frames, bursts of nine, a game ending and the next
// loading its samples, pauses. Real time, through SdlAudio as the window front end plays. Prints the time each
// playSample call took (median, 99th percentile, longest) and the CPU time of the sound thread.
#include "audio/sdl_audio.h"
#include "platform/sound.h"

#include "device/backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Paces the loop like the window front end: each vblank sleeps until the next 1/60 s mark, and the
// audio calls go straight to the SdlAudio device, so sound is played in real time.
class WindowLikeBackend : public device::Backend {
public:
    explicit WindowLikeBackend(SdlAudio& audio) : audio_(audio) {}
    void vblank(const uint32_t*) override {
        // The deadline advances from the previous deadline, not from now, so time spent in a frame
        // does not add up; a frame that runs late finds its deadline already past and returns at
        // once to catch up.
        next_ += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next_);
    }
    device::PadState pad() override { return {}; }
    uint64_t clockMicros() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    }
    bool realTime() const override { return true; }
    bool audioSubmit(const int16_t* block, int maxWaitMicros) override { return audio_.submit(block, maxWaitMicros); }
    bool audioHasRoom(int maxWaitMicros) override { return audio_.hasRoom(maxWaitMicros); }
    bool audioOpen() override { return audio_.isOpen(); }

private:
    SdlAudio& audio_;
    Clock::time_point next_ = Clock::now();
};

// Writes a mono 16-bit 44100 Hz WAV holding a sine of amplitude 12000 that fades linearly to
// silence; 4000 frames give 8000 data bytes, about 91 ms.
void writeTone(const std::string& path, int frames, double hertz) {
    std::vector<int16_t> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hertz * i / 44100) * (frames - i) / frames);
    // Two bytes per mono frame, so the RIFF size is the 36 header bytes after it plus this.
    const uint32_t data = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(samples.data()), data);
}

struct ThreadUsage {
    // The first number of schedstat, time spent on the CPU in nanoseconds.
    int64_t cpuNanos = -1; // from the scheduler's own account
    int64_t wakeups = -1;  // voluntary context switches
};

// Looks for the thread by its name in /proc/self/task; fields stay -1 when no thread has that
// name, and the last match wins if several do.
ThreadUsage threadUsage(const std::string& name) {
    ThreadUsage usage;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        std::getline(comm, taskName);
        if (taskName != name) continue;
        std::ifstream(task.path() / "schedstat") >> usage.cpuNanos;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) usage.wakeups = std::stoll(line.substr(24));
    }
    return usage;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const std::string dir = std::filesystem::temp_directory_path() / "kokmelo-bench-sound";
    std::filesystem::create_directories(dir);
    writeTone(dir + "/drop.wav", 4000, 220);
    writeTone(dir + "/level.wav", 30000, 440);
    writeTone(dir + "/lines.wav", 12000, 660);

    SdlAudio audio;
    if (!audio.open()) {
        std::fprintf(stderr, "no SDL audio device (%s); try SDL_AUDIODRIVER=dummy\n", SDL_GetError());
        return 1;
    }
    WindowLikeBackend backend(audio);
    // The backend must be installed before initSound, since starting the sound library asks
    // audioOpen.
    device::setBackend(&backend);
    if (initSound() != 1) return 1;

    SAMPLE* samples[3] = {};
    auto loadAll = [&] {
        loadSample((dir + "/drop.wav").c_str(), samples[0]);
        loadSample((dir + "/level.wav").c_str(), samples[1]);
        loadSample((dir + "/lines.wav").c_str(), samples[2]);
    };
    loadAll();

    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the sound thread names itself as it starts
    const ThreadUsage usageStart = threadUsage("KokmeloAudio");
    const auto wallStart = Clock::now();
    std::vector<double> playMicros;
    const int frames = seconds * 60;
    for (int frame = 0; frame < frames; ++frame) {
        // Every 120 frames, at frame 60, nine samples at once; otherwise one every 12th frame.
        // Frame 60 is also a multiple of 12 but plays nine, not ten; frame 72 plays one.
        const int burst = frame % 120 == 60 ? 9 : (frame % 12 == 0 ? 1 : 0);
        for (int i = 0; i < burst; ++i) {
            const auto before = Clock::now();
            // Only the call itself is timed; (frame / 12 + i) % 3 turns through the three tones.
            playSample(samples[(frame / 12 + i) % 3]);
            playMicros.push_back(micros(Clock::now() - before));
        }
        // Every 1200 frames (20 s) all samples are freed and loaded again.
        if (frame % 1200 == 1199) { // a game ends and the next begins
            for (SAMPLE*& s : samples) freeSample(s);
            loadAll();
        }
        // Output goes off at frame 600 of each 900 and back on at 899: 299 frames, about five
        // seconds off in every fifteen.
        if (frame % 900 == 600) MikMod_DisableOutput(); // a pause of five seconds
        if (frame % 900 == 899) MikMod_EnableOutput();
        backend.vblank(nullptr);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const ThreadUsage usageEnd = threadUsage("KokmeloAudio");
    for (SAMPLE* s : samples) freeSample(s);
    // The sound library is shut down while the backend is still installed; only then is it
    // removed.
    shutdownSound();
    device::setBackend(nullptr);
    const char* driver = SDL_GetCurrentAudioDriver();
    std::printf("SDL audio driver: %s\n", driver ? driver : "(none)");
    audio.close();

    std::sort(playMicros.begin(), playMicros.end());
    // Nearest-rank by truncation: with 601 calls, the median is element 300 and the 99th
    // percentile element 594.
    const auto at = [&](double q) { return playMicros[static_cast<size_t>(q * (playMicros.size() - 1))]; };
    std::printf("%d s of play, %zu playSample calls: median %.1f us, 99%% %.1f us, longest %.1f us\n", seconds,
                playMicros.size(), at(0.5), at(0.99), playMicros.back());
    // The thread's CPU is reported only when it was found both before and after the run.
    if (usageStart.cpuNanos >= 0 && usageEnd.cpuNanos >= 0) {
        // CPU seconds divided by wall seconds give the share of one core; wake-ups are voluntary
        // context switches a second.
        const double cpu = (usageEnd.cpuNanos - usageStart.cpuNanos) / 1e9;
        std::printf("sound thread CPU: %.3f s in %.1f s = %.2f%% of one core; %.0f wake-ups a second\n", cpu, wall,
                    100.0 * cpu / wall, (usageEnd.wakeups - usageStart.wakeups) / wall);
    }
    return 0;
}
