// Building the effect tables for the game's screen, computed and read from a table file.
#include "graphics/effect_tables.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times CEffectTables::Build on a fresh object each iteration, so construction and destruction
// count too, once without stored bytes and once with them.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void BM_BuildComputed(benchmark::State& state) {
    for (auto _ : state) {
        CEffectTables tables;
        tables.Build(kWidth, kHeight);
        // Nothing else reads the tables, so this keeps the optimizer from dropping the build.
        benchmark::DoNotOptimize(tables.ring_value.data());
    }
}
BENCHMARK(BM_BuildComputed)->Unit(benchmark::kMillisecond);

void BM_BuildFromTableFile(benchmark::State& state) {
    // Made in memory before the loop, so neither its allocation nor any disk read is timed.
    const std::vector<uint8_t> file(CEffectTables::StoredSize(kWidth, kHeight), 1);
    for (auto _ : state) {
        CEffectTables tables;
        tables.Build(kWidth, kHeight, file);
        benchmark::DoNotOptimize(tables.ring_value.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_BuildFromTableFile)->Unit(benchmark::kMillisecond);

}  // namespace
