// One frame of each screen transition at its midpoint on a 1024 x 768 8888 screen, beside
// memcpy of one frame in the same run. The manual clock stands still at the midpoint, so every
// iteration draws the same frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/engine_host.h"
#include "core/message_dispatcher.h"
#include "core/task_list.h"
#include "effects/transition_set.h"
#include "frame_bench.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/effect_tables.h"
#include "platform/clock.h"

namespace {

using bench::kHeight;
using bench::kWidth;

constexpr uint32_t kStart = 1000;

class Owner : public CGameTask {
  public:
    int Done() { return 1; }
};

// Random old and new pictures, a black target and work surface, a rule plane with every value
// and a pattern strip of eight 64 x 64 cells with mixed alpha.
struct Screens {
    CDirectDrawSurface target, old_picture, new_picture, work, pattern;
    CAlphaMap rule;
    CTaskList tasks;
    CMessageDispatcher dispatcher;
    Owner owner;
    CTransitionSet set{kWidth, kHeight};

    Screens() {
        BuildBlendTables();
        GetEffectTables().Build(kWidth, kHeight);
        core::SetEngineHost(&tasks, &dispatcher);
        std::mt19937 random(11);
        for (CDirectDrawSurface* s : {&target, &old_picture, &new_picture, &work}) {
            s->Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888);
            uint8_t* p = s->Lock();
            for (size_t i = 0; i < size_t(kWidth) * kHeight * 4; ++i) {
                p[i] = static_cast<uint8_t>(random());
            }
        }
        rule.Create(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                rule.GetRow(y)[x] = static_cast<uint8_t>((x * 255) / (kWidth - 1));
            }
        }
        pattern.Create(8 * 64, 64, kSurfaceSystemMemory, kSurfaceFormat8888);
        pattern.GetAlphaMap().Create(8 * 64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 8 * 64; ++x) {
                pattern.GetAlphaMap().GetRow(y)[x] = static_cast<uint8_t>(random());
            }
        }
    }
};

Screens& TheScreens() {
    static Screens screens;
    return screens;
}

// Starts the transition of `request` (surfaces and owner filled in) at kStart and measures
// its pass-1 handler with the clock standing `midpoint` ms later.
template <class Task>
void MeasureMidpoint(benchmark::State& state, script::TransitionRequest request, Task& task,
                     int (Task::*draw)(), uint32_t midpoint) {
    Screens& s = TheScreens();
    graphics::ScopedMmxFlag mmx(true);
    platform::ManualClock clock(kStart);
    platform::ScopedClock use_clock(clock);
    request.target = &s.target;
    request.old_picture = &s.old_picture;
    request.new_picture = &s.new_picture;
    if (request.work == nullptr) {
        request.work = &s.work;
    }
    request.plane = &s.rule;
    request.owner = &s.owner;
    request.callback = static_cast<CGameTask::Callback>(&Owner::Done);
    if (!s.set.Start(request)) {
        state.SkipWithError("the transition did not start");
        return;
    }
    clock.Set(kStart + midpoint);
    bench::MeasureFrame(state, [&] { (task.*draw)(); });
    task.Finish();
}

script::TransitionRequest Request(script::TransitionKind kind, uint32_t duration) {
    script::TransitionRequest request;
    request.kind = kind;
    request.duration = duration;
    return request;
}

using script::TransitionKind;

void BM_Memcpy(benchmark::State& state) {
    Screens& s = TheScreens();
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    bench::MeasureFrame(state, [&] { std::memcpy(s.target.Lock(), s.old_picture.Lock(), bytes); });
}
BENCHMARK(BM_Memcpy);

// Level 128 of 256 after 384 ms of 1000.
void BM_Cross(benchmark::State& state) {
    CUpdateCross& t = TheScreens().set.GetCross();
    MeasureMidpoint(state, Request(TransitionKind::kCross, 1000), t, &CUpdateCross::OnDraw, 384);
}
BENCHMARK(BM_Cross);

// The first half at level 128: noise and a cross-fade.
void BM_Noise(benchmark::State& state) {
    CUpdateNoise& t = TheScreens().set.GetNoise();
    MeasureMidpoint(state, Request(TransitionKind::kNoise, 1000), t, &CUpdateNoise::OnDraw, 128);
}
BENCHMARK(BM_Noise);

void BM_MaskCross(benchmark::State& state) {
    CUpdateMaskCross& t = TheScreens().set.GetMaskCross();
    MeasureMidpoint(state, Request(TransitionKind::kMaskCross, 1000), t, &CUpdateMaskCross::OnDraw,
                    500);
}
BENCHMARK(BM_MaskCross);

void BM_Wipe(benchmark::State& state) {
    CUpdateCircle& t = TheScreens().set.GetCircle();
    MeasureMidpoint(state, Request(TransitionKind::kWipe, 1000), t, &CUpdateCircle::OnDraw, 500);
}
BENCHMARK(BM_Wipe);

void BM_Circle(benchmark::State& state) {
    CUpdateCircle& t = TheScreens().set.GetCircle();
    MeasureMidpoint(state, Request(TransitionKind::kCircle, 1000), t, &CUpdateCircle::OnDraw, 750);
}
BENCHMARK(BM_Circle);

// Step 40 of 80: after the first frame only the copy of the work surface is left.
void BM_Blind(benchmark::State& state) {
    CUpdateBlind& t = TheScreens().set.GetBlind();
    MeasureMidpoint(state, Request(TransitionKind::kBlind, 1000), t, &CUpdateBlind::OnDraw, 480);
}
BENCHMARK(BM_Blind);

void BM_ImageCross(benchmark::State& state) {
    CUpdateImageCross& t = TheScreens().set.GetImageCross();
    MeasureMidpoint(state, Request(TransitionKind::kImageCross, 1000), t,
                    &CUpdateImageCross::OnDraw, 256);
}
BENCHMARK(BM_ImageCross);

void BM_ImageCrossFromSide(benchmark::State& state) {
    CUpdateImageCross_Direction& t = TheScreens().set.GetImageCrossDirection();
    script::TransitionRequest request = Request(TransitionKind::kImageCrossFromSide, 1000);
    MeasureMidpoint(state, request, t, &CUpdateImageCross_Direction::OnDraw, 256);
}
BENCHMARK(BM_ImageCrossFromSide);

void BM_ImageBlind(benchmark::State& state) {
    CUpdateImageBlind& t = TheScreens().set.GetImageBlind();
    MeasureMidpoint(state, Request(TransitionKind::kImageBlind, 1000), t,
                    &CUpdateImageBlind::OnDraw, 384);
}
BENCHMARK(BM_ImageBlind);

// Frame 4 of 8 in 64 x 64 cells: 192 cells, two blits each.
void BM_Pattern(benchmark::State& state) {
    CUpdatePattern& t = TheScreens().set.GetPattern();
    script::TransitionRequest request = Request(TransitionKind::kPattern, 1000);
    request.frames = 8;
    request.cell_width = 64;
    request.cell_height = 64;
    request.work = &TheScreens().pattern;
    MeasureMidpoint(state, request, t, &CUpdatePattern::OnDraw, 500);
}
BENCHMARK(BM_Pattern);

// Level 128 of the 3000 ms water: the strongest ripple.
void BM_Water(benchmark::State& state) {
    CUpdateWater& t = TheScreens().set.GetWater();
    MeasureMidpoint(state, Request(TransitionKind::kWater, 3000), t, &CUpdateWater::OnDraw, 1408);
}
BENCHMARK(BM_Water);

}  // namespace
