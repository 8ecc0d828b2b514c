// Kernel threads on desktop threads. A thread's record says when its entry has returned; the wait for its end and
// its deletion then also join the system thread, so that once either returns no code of the thread runs any more
// (its module may be unloaded, the library it used may end). The one thread nobody can wait for, the one that
// unloads its own module, leaves detached.
#include "pspthreadman.h"

#include "../internal.h"
#include "device/backend.h"
#include "thread_registry.h"

#include <pthread.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace device::kernel {
namespace {

enum class ThreadState { Dormant, Running, Ended };

struct ThreadRecord {
    SceUID id = 0;
    std::string name;
    SceKernelThreadEntry entry = nullptr;
    int priority = 0;
    int stackSize = 0;
    SceUInt attributes = 0;
    std::vector<char> arguments;
    ThreadState state = ThreadState::Dormant;
    int exitStatus = 0;
    bool unloadsModule = false; // set by sceKernelSelfStopUnloadModule on this thread
    pthread_t system{};
    bool joinable = false; // a system thread was started and is neither joined nor detached
    std::mutex mutex;
    std::condition_variable endedSignal;
};

// Thrown by sceKernelExitThread and caught by the thread's own wrapper.
struct ThreadExit {
    int status;
};

std::mutex registryMutex;
std::map<SceUID, std::shared_ptr<ThreadRecord>> registry;
SceUID nextThreadId = 0x04000001;
thread_local ThreadRecord* currentThread = nullptr;

std::shared_ptr<ThreadRecord> findThread(SceUID id) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second;
}

void* runThread(void* opaque) {
    auto* owner = static_cast<std::shared_ptr<ThreadRecord>*>(opaque);
    std::shared_ptr<ThreadRecord> keep = *owner;
    delete owner;
    currentThread = keep.get();
#ifndef __EMSCRIPTEN__ // the web's threads are workers without names
    pthread_setname_np(pthread_self(), keep->name.substr(0, 15).c_str());
#endif

    int status = 0;
    try {
        void* args = keep->arguments.empty() ? nullptr : keep->arguments.data();
        status = keep->entry(static_cast<SceSize>(keep->arguments.size()), args);
    } catch (const ThreadExit& e) {
        status = e.status;
    }
    {
        std::lock_guard<std::mutex> lock(keep->mutex);
        keep->exitStatus = status;
        keep->state = ThreadState::Ended;
        if (keep->unloadsModule) {
            pthread_detach(pthread_self());
            keep->joinable = false;
        }
    }
    keep->endedSignal.notify_all();
    // Only now, with no frame of the module left on this thread's stack, may the host unload it.
    if (keep->unloadsModule) markModuleUnloaded();
    activity().ended();
    currentThread = nullptr;
    return nullptr;
}

// Called with the record's lock held, once the record says the thread has ended. The thread's last steps take no
// lock of its record, so they finish while the caller waits here.
void joinEnded(ThreadRecord& record) {
    if (!record.joinable) return;
    pthread_join(record.system, nullptr);
    record.joinable = false;
}

} // namespace

void ActivityCounter::started() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++running_;
}

void ActivityCounter::ended() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    }
    quiet_.notify_all();
}

void ActivityCounter::enterWait() { ended(); }

void ActivityCounter::leaveWait() { started(); }

bool ActivityCounter::waitQuiet(uint64_t timeoutMicros) {
    std::unique_lock<std::mutex> lock(mutex_);
    return quiet_.wait_for(lock, std::chrono::microseconds(timeoutMicros), [this] { return running_ <= 0; });
}

// Never destroyed: a detached thread may still count itself out while the process exits.
ActivityCounter& activity() {
    static ActivityCounter* const counter = new ActivityCounter;
    return *counter;
}

bool onKernelThread() { return currentThread != nullptr; }

void exitUnloadingModule() {
    if (!currentThread) {
        markModuleUnloaded();
        return;
    }
    currentThread->unloadsModule = true;
    throw ThreadExit{0};
}

WaitScope::WaitScope() : counted_(onKernelThread()) {
    if (counted_) activity().enterWait();
}

WaitScope::~WaitScope() {
    if (counted_) activity().leaveWait();
}

} // namespace device::kernel

using namespace device::kernel;

SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority, int stackSize,
                             SceUInt attr, SceKernelThreadOptParam* /*option*/) {
    if (!entry) return SCE_KERNEL_ERROR_UNKNOWN_THID;
    if (initPriority < 0x08 || initPriority > 0x77) return SCE_KERNEL_ERROR_ILLEGAL_PRIORITY;
    auto record = std::make_shared<ThreadRecord>();
    record->name = name ? name : "";
    record->entry = entry;
    record->priority = initPriority;
    record->stackSize = stackSize; // recorded only: desktop threads get the desktop's default stack
    record->attributes = attr;
    std::lock_guard<std::mutex> lock(registryMutex);
    record->id = nextThreadId++;
    registry[record->id] = record;
    return record->id;
}

int sceKernelStartThread(SceUID thid, SceSize arglen, void* argp) {
    auto record = findThread(thid);
    if (!record) return SCE_KERNEL_ERROR_UNKNOWN_THID;
    // The lock is held until the system thread's handle is stored: the thread cannot say it has ended before then.
    std::lock_guard<std::mutex> lock(record->mutex);
    if (record->state != ThreadState::Dormant) return SCE_KERNEL_ERROR_NOT_DORMANT;
    if (argp && arglen > 0)
        record->arguments.assign(static_cast<const char*>(argp), static_cast<const char*>(argp) + arglen);
    activity().started();
    auto* owner = new std::shared_ptr<ThreadRecord>(record);
    if (pthread_create(&record->system, nullptr, runThread, owner) != 0) {
        delete owner;
        activity().ended();
        return SCE_KERNEL_ERROR_NO_MEMORY;
    }
    record->state = ThreadState::Running;
    record->joinable = true;
    return 0;
}

int sceKernelWaitThreadEnd(SceUID thid, SceUInt* timeout) {
    auto record = findThread(thid);
    if (!record) return SCE_KERNEL_ERROR_UNKNOWN_THID;
    WaitScope waiting;
    std::unique_lock<std::mutex> lock(record->mutex);
    auto ended = [&] { return record->state != ThreadState::Running; };
    if (timeout) {
        if (!record->endedSignal.wait_for(lock, std::chrono::microseconds(*timeout), ended))
            return SCE_KERNEL_ERROR_WAIT_TIMEOUT;
    } else {
        record->endedSignal.wait(lock, ended);
    }
    joinEnded(*record);
    return record->exitStatus;
}

int sceKernelDeleteThread(SceUID thid) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry.find(thid);
    if (it == registry.end()) return SCE_KERNEL_ERROR_UNKNOWN_THID;
    {
        std::lock_guard<std::mutex> recordLock(it->second->mutex);
        if (it->second->state == ThreadState::Running) return SCE_KERNEL_ERROR_NOT_DORMANT;
        joinEnded(*it->second);
    }
    registry.erase(it);
    return 0;
}

int sceKernelExitThread(int status) {
    if (!onKernelThread()) return SCE_KERNEL_ERROR_UNKNOWN_THID;
    throw ThreadExit{status};
}

SceUID sceKernelGetThreadId(void) { return currentThread ? currentThread->id : 0; }

int sceKernelDelayThread(SceUInt delay) {
    WaitScope waiting;
    // Time spent waiting for the audio output counts towards the delay: the sound thread's short delay after each
    // update is over by the time room has come, and needs no second sleep (nor the wake-up it costs).
    const uint64_t waited = device::internal::waitForAudioRoom();
    if (waited < delay) device::internal::sleepMicros(delay - waited);
    return 0;
}

// No callbacks are ever registered on the desktop, so the variant that runs them only waits.
int sceKernelDelayThreadCB(SceUInt delay) { return sceKernelDelayThread(delay); }

namespace device {
bool waitThreadsQuiet(uint32_t timeoutMicros) { return kernel::activity().waitQuiet(timeoutMicros); }
} // namespace device

namespace device::internal {
void sleepMicros(uint64_t micros) {
    // On a virtual clock time passes only at vertical blanks: a delay is a short yield, never a real wait.
    Backend* b = backend();
    if (b && !b->realTime() && micros > 1000) micros = 1000;
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
}
} // namespace device::internal
