#include "vector_level.h"

#include <algorithm>
#include <atomic>

namespace ge {

namespace {
VectorLevel detectWidest() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return VectorLevel::Avx2;
#endif
#ifdef __SSE2__
    return VectorLevel::Sse2;
#else
    return VectorLevel::Plain;
#endif
}

// Read by the engine's thread once per primitive (or clear row), set by a test between lists.
std::atomic<VectorLevel>& current() {
    static std::atomic<VectorLevel> level{widestVectorLevel()};
    return level;
}
} // namespace

VectorLevel widestVectorLevel() {
    static const VectorLevel widest = detectWidest();
    return widest;
}

VectorLevel vectorLevel() { return current().load(std::memory_order_relaxed); }

void limitVectorLevelForTests(VectorLevel level) {
    current().store(std::min(level, widestVectorLevel()), std::memory_order_relaxed);
}

} // namespace ge
