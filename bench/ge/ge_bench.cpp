// Frame times of the software GE for an intro-like and a menu-like frame, and the memory floor beside them.
#include "scenes.h"

#include <benchmark/benchmark.h>

namespace {

void setUpOnce() {
    static bool done = (scenes::setUp(), true);
    (void)done;
}

void introLikeFrame(benchmark::State& state) {
    setUpOnce();
    for (auto _ : state) scenes::introFrame();
}

void menuLikeFrame(benchmark::State& state) {
    setUpOnce();
    for (auto _ : state) scenes::menuFrame();
}

void memoryFloor(benchmark::State& state) {
    setUpOnce();
    for (auto _ : state) {
        scenes::memoryFloor();
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(introLikeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(menuLikeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(memoryFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
