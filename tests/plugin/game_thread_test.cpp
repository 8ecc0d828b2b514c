// The game thread's life as the host sees it, with the game itself replaced by a stand-in.
#include "plugin/host_link.h"
#include "plugin/module_entry.h"

#include "pspthreadman.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {
std::atomic<int> calls{0};
std::atomic<int> enteredAt{-1}, gameAt{-1}, leftAt{-1};
} // namespace

// Stands in for the game's main flow.
int gameMain() {
    gameAt = calls++;
    return 0;
}

namespace {

TEST(GameThread, ExitStatusIsWhatTheHostAnswersAtLeaving) {
    hostEnterGame = [](int game) {
        EXPECT_EQ(game, 3);
        enteredAt = calls++;
        return 0;
    };
    hostLeaveGame = [](int game) {
        EXPECT_EQ(game, 3);
        leftAt = calls++;
        return 0x5A5A;
    };
    const SceUID thread = sceKernelCreateThread("game_thread", gameThreadEntry, 37, 8000, PSP_THREAD_ATTR_USER, nullptr);
    ASSERT_GT(thread, 0);
    ASSERT_EQ(sceKernelStartThread(thread, 0, nullptr), 0);
    SceUInt timeout = 5000000;
    EXPECT_EQ(sceKernelWaitThreadEnd(thread, &timeout), 0x5A5A);
    EXPECT_EQ(sceKernelDeleteThread(thread), 0);
    EXPECT_EQ(enteredAt, 0);
    EXPECT_EQ(gameAt, 1);
    EXPECT_EQ(leftAt, 2);
}

} // namespace
