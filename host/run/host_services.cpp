/*
 * Holds the four host functions a game module calls, which exports offers under their sha1Prefix
 * NIDs, and the state they leave for the host. hostEnterGame records the entering kernel thread
 * and clears left; hostLeaveGame sets left and wakes waitGameLeft. One mutex guards version, left
 * and enteredThread. logLine has its own mutex, so lines from different threads never mix.
 */
#include "run/host_services.h"

#include "device/nid.h"
#include "pspthreadman.h"

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace hostServices {
namespace {

std::mutex mutex;
std::condition_variable leftSignal;
std::string version = "0.38.10";
bool left = false;
int enteredThread = 0;

int hostLog(const char* file, int line, int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // This first pass only measures the text. It consumes args, which is why the va_copy is made.
    // A null format ends up as an empty message.
    const int length = std::vsnprintf(nullptr, 0, format ? format : "", args);
    va_end(args);
    std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    std::string message(text.data());
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    logLine(level, file, line, message);
    return 0;
}

const char* hostVersion() {
    std::lock_guard<std::mutex> lock(mutex);
    return version.c_str();
}

int hostEnterGame(int /*game*/) {
    std::lock_guard<std::mutex> lock(mutex);
    enteredThread = sceKernelGetThreadId();
    left = false;
    return 0;
}

int hostLeaveGame(int /*game*/) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The lock is released before notify_all, so woken waiters do not block straight away on
        // the mutex.
        left = true;
    }
    leftSignal.notify_all();
    return 0;
}

} // namespace

void setVersion(const std::string& v) {
    std::lock_guard<std::mutex> lock(mutex);
    version = v;
}

HostExports exports() {
    return {
        {device::sha1Prefix("hostLog"), reinterpret_cast<void*>(&hostLog)},
        {device::sha1Prefix("hostVersion"), reinterpret_cast<void*>(&hostVersion)},
        {device::sha1Prefix("hostEnterGame"), reinterpret_cast<void*>(&hostEnterGame)},
        {device::sha1Prefix("hostLeaveGame"), reinterpret_cast<void*>(&hostLeaveGame)},
    };
}

bool waitGameLeft(uint64_t timeoutMicros) {
    std::unique_lock<std::mutex> lock(mutex);
    if (timeoutMicros == 0) {
        // The predicate form copes with spurious wake-ups and with a leave that happened before
        // the wait began.
        leftSignal.wait(lock, [] { return left; });
        return true;
    }
    // With a predicate, wait_for returns left's value when it ends, so false means the time-out
    // came first.
    return leftSignal.wait_for(lock, std::chrono::microseconds(timeoutMicros), [] { return left; });
}

bool gameLeft() {
    std::lock_guard<std::mutex> lock(mutex);
    return left;
}

int gameThreadId() {
    std::lock_guard<std::mutex> lock(mutex);
    return enteredThread;
}

void logLine(int level, const char* file, int line, const std::string& text) {
    static std::mutex writeMutex;
    std::lock_guard<std::mutex> lock(writeMutex);
    std::fprintf(stderr, "%d %s:%d %s\n", level, file ? file : "?", line, text.c_str());
    std::fflush(stderr);
}

} // namespace hostServices
