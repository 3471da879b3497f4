// Presenting a wholly changed frame: the back buffer's full dirty rectangle copied to the
// in-memory display, in each pixel layout, beside memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/direct_draw_manager.h"
#include "graphics/draw.h"
#include "graphics/surface_registry.h"
#include "memcpy_reference.h"
#include "platform/clock.h"
#include "platform/headless/headless_window_system.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const char* const kLayouts[] = {"8888", "888", "565", "555"};

void BM_PresentFullDirtyFrame(benchmark::State& state) {
    setenv("SORVELT_DISPLAY_FORMAT", kLayouts[state.range(0)], 1);
    platform::HeadlessWindowSystem system;
    platform::ScopedWindowSystem use_system(system);
    auto window = system.CreateWindow({});
    {
        CDraw draw;
        draw.Init(window.get(), kWidth, kHeight, 0, 0x800, 0, 0);
        CDirectDrawSurface& back = *draw.GetBackBuffer();
        back.Clear(40, 80, 120);
        for (auto _ : state) {
            back.AddDirtyRect(0, 0, kWidth, kHeight);
            draw.Present();
        }
        state.SetBytesProcessed(state.iterations() * int64_t{back.GetPitch()} * kHeight);
        state.SetLabel(kLayouts[state.range(0)]);
    }
    ClearSurfaceRegistry();
    unsetenv("SORVELT_DISPLAY_FORMAT");
}
BENCHMARK(BM_PresentFullDirtyFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The memory limit: one copy of a 32-bit frame.
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
