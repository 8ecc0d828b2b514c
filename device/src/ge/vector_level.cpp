#include "vector_level.h"

#include <algorithm>
#include <atomic>

namespace ge {

namespace {
VectorLevel detectWidest() {
#if defined(__x86_64__)
    __builtin_cpu_init(); // this runs while the library's variables are set up, perhaps before the compiler's own
    if (__builtin_cpu_supports("avx2")) return VectorLevel::Avx2;
#endif
#ifdef __SSE2__
    return VectorLevel::Sse2;
#else
    return VectorLevel::Plain;
#endif
}
} // namespace

// Read by the engine's thread, set by a test between lists.
std::atomic<VectorLevel> currentVectorLevel{widestVectorLevel()};

VectorLevel widestVectorLevel() {
    static const VectorLevel widest = detectWidest();
    return widest;
}

void limitVectorLevelForTests(VectorLevel level) {
    currentVectorLevel.store(std::min(level, widestVectorLevel()), std::memory_order_relaxed);
}

} // namespace ge
