// Which vector instructions the engine's pixel work may use. The engine takes the widest the processor has; every
// vector way has a plain one beside it that draws the same bytes (the plain ones are all that builds for other
// processors have). Inside the device only: the console's API has no such thing, and the game never sees it.
#pragma once
#include <atomic>

namespace ge {

enum class VectorLevel {
    Plain = 0, // one pixel at a time, no vector instructions
    Sse2 = 1,  // four pixels at a time
    Avx2 = 2,  // eight at a time where there is a way for it (the colour clear)
};

// The widest level this processor (and this build) has.
VectorLevel widestVectorLevel();

// The level in effect: the widest, unless a test has narrowed it. Read once per primitive (or clear), so it is a
// plain load of a variable the library keeps to itself.
__attribute__((visibility("hidden"))) extern std::atomic<VectorLevel> currentVectorLevel;
inline VectorLevel vectorLevel() { return currentVectorLevel.load(std::memory_order_relaxed); }

// For tests that compare the ways: use at most `level` (never more than the processor has) from the next draw on.
// Call it only while no list is running.
void limitVectorLevelForTests(VectorLevel level);

} // namespace ge
