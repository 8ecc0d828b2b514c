/*
 * Exercises the kernel's threads, semaphores and delays on the host. A thread blocked on a
 * semaphore is freed with a delete error when the semaphore goes, and a started thread gets its
 * own copy of the argument block. A thread counts as ended only after its thread-local destructors
 * finish. Delays wait in real time only when the installed backend reports a real clock.
 */
#include "device/backend.h"
#include "device/host_api.h"
#include "pspkernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

SceUID waitedSema = -1;

int waitOnSema(SceSize, void*) { return sceKernelWaitSema(waitedSema, 1, nullptr); }

TEST(Kernel, DeletingASemaphoreReleasesItsWaiter) {
    // Initial count 0 and maximum 1, so the waiter started below blocks at once.
    waitedSema = sceKernelCreateSema("Kokmelo", 0, 0, 1, nullptr);
    ASSERT_GT(waitedSema, 0);
    const SceUID thread = sceKernelCreateThread("waiter", waitOnSema, 32, 0x1000, 0, nullptr);
    ASSERT_EQ(sceKernelStartThread(thread, 0, nullptr), 0);
    // Only once it waits on the semaphore can deleting the semaphore release it.
    ASSERT_TRUE(device::waitThreadsQuiet(10000000));

    SceUInt shortWait = 20000;
    // A 20 ms timeout shows the thread is still blocked, and a blocked thread cannot be deleted
    // either.
    EXPECT_EQ(sceKernelWaitThreadEnd(thread, &shortWait), SCE_KERNEL_ERROR_WAIT_TIMEOUT);
    EXPECT_EQ(sceKernelDeleteThread(thread), SCE_KERNEL_ERROR_NOT_DORMANT); // still waiting
    EXPECT_EQ(sceKernelDeleteSema(waitedSema), 0);
    // Deleting the semaphore wakes the waiter, whose wait result becomes the thread's exit status
    // seen here.
    EXPECT_EQ(sceKernelWaitThreadEnd(thread, nullptr), SCE_KERNEL_ERROR_WAIT_DELETE);
    EXPECT_EQ(sceKernelDeleteThread(thread), 0);
    EXPECT_EQ(sceKernelDeleteSema(waitedSema), SCE_KERNEL_ERROR_UNKNOWN_SEMID);
}

int sumArguments(SceSize size, void* argp) {
    int sum = static_cast<int>(size) * 1000;
    for (SceSize i = 0; i < size; ++i) sum += static_cast<unsigned char*>(argp)[i];
    return sum;
}

TEST(Kernel, StartCopiesTheArgumentBlock) {
    const SceUID thread = sceKernelCreateThread("sum", sumArguments, 32, 0x1000, 0, nullptr);
    unsigned char block[] = {1, 2, 3};
    ASSERT_EQ(sceKernelStartThread(thread, sizeof block, block), 0);
    std::memset(block, 0, sizeof block); // the thread has its own copy
    // The result is the thread's return value: 3 bytes give 3 * 1000 + 1 + 2 + 3 = 3006, so the
    // block zeroed after the start was not the one read.
    EXPECT_EQ(sceKernelWaitThreadEnd(thread, nullptr), 3006);
    EXPECT_EQ(sceKernelStartThread(thread, 0, nullptr), SCE_KERNEL_ERROR_NOT_DORMANT);
    EXPECT_EQ(sceKernelDeleteThread(thread), 0);
}

// The last thing a thread does as it leaves the system: destroy its thread-local objects. Slow on purpose.
std::atomic<bool> lastStepDone{false};
struct SlowLastStep {
    ~SlowLastStep() {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        lastStepDone = true;
    }
};

int endSlowly(SceSize, void*) {
    // Built on the first call in each system thread, so its destructor runs as that thread exits,
    // after this function has returned.
    static thread_local SlowLastStep step;
    (void)&step;
    return 0;
}

TEST(Kernel, AThreadHasEndedOnlyWhenItsSystemThreadHasLeft) {
    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "wait for the end, then delete" : "delete once it has ended");
        lastStepDone = false;
        const SceUID thread = sceKernelCreateThread("slow end", endSlowly, 32, 0x1000, 0, nullptr);
        ASSERT_EQ(sceKernelStartThread(thread, 0, nullptr), 0);
        if (waits) {
            EXPECT_EQ(sceKernelWaitThreadEnd(thread, nullptr), 0);
            EXPECT_TRUE(lastStepDone);
            EXPECT_EQ(sceKernelDeleteThread(thread), 0);
        } else {
            while (sceKernelDeleteThread(thread) == SCE_KERNEL_ERROR_NOT_DORMANT) std::this_thread::yield();
            EXPECT_TRUE(lastStepDone);
        }
    }
}

class Clock : public device::Backend {
public:
    // Installs itself as the backend for its lifetime and removes it on destruction, so each case
    // gets its own clock.
    explicit Clock(bool real) : real_(real) { device::setBackend(this); }
    ~Clock() override { device::setBackend(nullptr); }
    void vblank(const uint32_t*) override {}
    device::PadState pad() override { return {}; }
    uint64_t clockMicros() override { return 0; }
    bool realTime() const override { return real_; }
    bool audioSubmit(const int16_t*, int) override { return true; }

private:
    bool real_;
};

TEST(Kernel, DelaysWaitInRealTimeOnlyOnARealClock) {
    using std::chrono::milliseconds;
    struct Case {
        bool realTime;
        SceUInt delayMicros;
        milliseconds atLeast, below;
    } cases[] = {
        {false, 1000000, milliseconds(0), milliseconds(500)}, // virtual time moves only at vertical blanks
        {true, 30000, milliseconds(30), milliseconds(10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realTime ? "real clock" : "virtual clock");
        Clock clock(c.realTime);
        // Both delay calls are timed on the host's steady clock: a one-second delay on the virtual
        // clock returns in under 500 ms, while 30 ms on a real clock takes at least 30 ms.
        for (int (*delay)(SceUInt) : {sceKernelDelayThread, sceKernelDelayThreadCB}) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(delay(c.delayMicros), 0);
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_GE(took, c.atLeast);
            EXPECT_LT(took, c.below);
        }
    }
}

TEST(Kernel, RefusesBadIdsAndPriorities) {
    // A priority of 200 is refused, and 12345 is expected to name no thread or semaphore.
    EXPECT_LT(sceKernelCreateThread("bad", sumArguments, 200, 0x1000, 0, nullptr), 0);
    EXPECT_EQ(sceKernelWaitThreadEnd(12345, nullptr), SCE_KERNEL_ERROR_UNKNOWN_THID);
    EXPECT_EQ(sceKernelWaitSema(12345, 1, nullptr), SCE_KERNEL_ERROR_UNKNOWN_SEMID);
}

TEST(Kernel, SignalledSemaphoreIsTakenOnce) {
    const SceUID sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    EXPECT_EQ(sceKernelSignalSema(sema, 1), 0);
    // Starting at 0 with maximum 1, the first signal fills the semaphore and a second would exceed
    // the maximum.
    EXPECT_LT(sceKernelSignalSema(sema, 1), 0); // over the maximum
    SceUInt none = 0;
    // A zero timeout makes the wait a poll: the one signal is taken, then the next wait times out.
    EXPECT_EQ(sceKernelWaitSema(sema, 1, &none), 0);
    EXPECT_EQ(sceKernelWaitSema(sema, 1, &none), SCE_KERNEL_ERROR_WAIT_TIMEOUT);
    sceKernelDeleteSema(sema);
}

} // namespace
