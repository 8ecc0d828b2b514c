// Bookkeeping shared by the kernel's threads, waits and the host's "quiet" query.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace device::kernel {

// Counts threads that are running (started, not ended, not inside a kernel wait), so that the host can tell when
// a freshly started module has settled.
class ActivityCounter {
public:
    void started();
    void ended();
    void enterWait();
    void leaveWait();
    bool waitQuiet(uint64_t timeoutMicros);

private:
    std::mutex mutex_;
    std::condition_variable quiet_;
    int running_ = 0;
};

ActivityCounter& activity();

// True when the calling thread was created through sceKernelCreateThread.
bool onKernelThread();

// Ends the calling kernel thread; once it has left every frame of the module, the module counts as unloaded.
void exitUnloadingModule();
void markModuleUnloaded();

// Marks the calling kernel thread as waiting for the lifetime of the guard.
class WaitScope {
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    bool counted_;
};

} // namespace device::kernel
