// Counting semaphores. Deleting one releases every waiter with SCE_KERNEL_ERROR_WAIT_DELETE, which is how a
// module's start thread learns that the module is being stopped.
#include "pspthreadman.h"

#include "thread_registry.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The count stays between 0 and maximum, and is guarded by the record's own mutex.
struct SemaRecord {
    std::string name;
    int count = 0;
    int maximum = 0;
    bool deleted = false;
    std::mutex mutex;
    std::condition_variable changed;
};

// Guards only the map and the id counter, never a record's count.
std::mutex registryMutex;
std::map<SceUID, std::shared_ptr<SemaRecord>> registry;
SceUID nextSemaId = 0x05000001;

// The shared pointer keeps the record alive for a caller even after a delete has erased it from
// the map.
std::shared_ptr<SemaRecord> findSema(SceUID id) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second;
}

} // namespace

SceUID sceKernelCreateSema(const char* name, SceUInt /*attr*/, int initVal, int maxVal,
                           SceKernelSemaOptParam* /*option*/) {
    // For example, an initial count of 2 with a maximum of 1 is refused, while 0 with a maximum of
    // 1 is accepted.
    if (initVal < 0 || maxVal <= 0 || initVal > maxVal) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
    auto record = std::make_shared<SemaRecord>();
    record->name = name ? name : "";
    record->count = initVal;
    record->maximum = maxVal;
    std::lock_guard<std::mutex> lock(registryMutex);
    // Ids rise from 0x05000001 and are never reused.
    const SceUID id = nextSemaId++;
    registry[id] = record;
    return id;
}

int sceKernelDeleteSema(SceUID semaid) {
    std::shared_ptr<SemaRecord> record;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        auto it = registry.find(semaid);
        if (it == registry.end()) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
        record = it->second;
        // Erased first, so new calls fail with an unknown id, while threads already holding the
        // record still see deleted.
        registry.erase(it);
    }
    {
        std::lock_guard<std::mutex> lock(record->mutex);
        record->deleted = true;
    }
    record->changed.notify_all();
    return 0;
}

int sceKernelSignalSema(SceUID semaid, int signal) {
    auto record = findSema(semaid);
    if (!record) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
    {
        std::lock_guard<std::mutex> lock(record->mutex);
        // Signalling 1 when the count is already at its maximum fails and leaves the count
        // unchanged.
        if (signal <= 0 || record->count + signal > record->maximum) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
        record->count += signal;
    }
    // Wakes every waiter, because each may be waiting for a different amount.
    record->changed.notify_all();
    return 0;
}

int sceKernelWaitSema(SceUID semaid, int signal, SceUInt* timeout) {
    auto record = findSema(semaid);
    if (!record) return SCE_KERNEL_ERROR_UNKNOWN_SEMID;
    // A request above the maximum could never be met, so it is refused before any wait begins.
    if (signal <= 0 || signal > record->maximum) return SCE_KERNEL_ERROR_ILLEGAL_COUNT;
    // While this guard lives, a kernel thread is not counted as running, so the host's quiet query
    // does not wait for it.
    device::kernel::WaitScope waiting;
    std::unique_lock<std::mutex> lock(record->mutex);
    auto ready = [&] { return record->deleted || record->count >= signal; };
    if (timeout) {
        // The timeout is in microseconds and is not updated with the time left.
        if (!record->changed.wait_for(lock, std::chrono::microseconds(*timeout), ready))
            return SCE_KERNEL_ERROR_WAIT_TIMEOUT;
    } else {
        record->changed.wait(lock, ready);
    }
    // Deletion wins even when the count would suffice.
    if (record->deleted) return SCE_KERNEL_ERROR_WAIT_DELETE;
    record->count -= signal;
    return 0;
}

// No callbacks are ever registered on the desktop.
int sceKernelWaitSemaCB(SceUID semaid, int signal, SceUInt* timeout) {
    return sceKernelWaitSema(semaid, signal, timeout);
}
