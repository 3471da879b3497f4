// The memory limit the frame benchmarks stand beside: one copy of a 1024 x 768 32-bit frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> from(size_t{1024} * 768 * 4, 1);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
