// Transitions on a small screen, played frame by frame on the manual clock: a task list and
// a dispatcher as the engine's host, an owner that counts its callbacks, and the target, old,
// new and work surfaces in a pixel format.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "core/engine_host.h"
#include "core/game_task.h"
#include "core/message_dispatcher.h"
#include "core/task_list.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_surface.h"
#include "platform/clock.h"
#include "platform/window_messages.h"

namespace effects_test {

// An opener that waits for a transition: counts the callbacks it gets.
class Owner : public CGameTask {
  public:
    int Done() {
        ++calls;
        return 1;
    }
    int calls = 0;
};

class TransitionTest : public testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr uint32_t kFrameMs = 33;
    static constexpr uint32_t kStart = 5000;

    TransitionTest() {
        BuildBlendTables();
        core::SetEngineHost(&tasks_, &dispatcher_);
        MakeSurfaces(kSurfaceFormat8888);
    }
    ~TransitionTest() override { core::SetEngineHost(nullptr, nullptr); }

    // Screen-sized surfaces: old in one colour, new in another, target and work black.
    void MakeSurfaces(SurfaceFormat format, int width = kWidth, int height = kHeight) {
        for (CDirectDrawSurface* s : {&target_, &old_, &new_, &work_}) {
            s->Release();
            ASSERT_EQ(s->Create(width, height, kSurfaceSystemMemory, format), 0);
            s->Clear(0, 0, 0);
        }
        old_.Clear(200, 40, 10);
        new_.Clear(20, 60, 220);
    }
    // Old and new of random bytes.
    void RandomPictures(std::mt19937& random) {
        for (CDirectDrawSurface* s : {&old_, &new_}) {
            uint8_t* p = s->Lock();
            for (size_t i = 0; i < static_cast<size_t>(s->GetPitch()) * s->GetHeight(); ++i) {
                p[i] = static_cast<uint8_t>(random());
            }
        }
    }

    // Turns of the frame loop, each a frame's time after the last one.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock_.Advance(kFrameMs);
            tasks_.BeginFrame();
            tasks_.RunPass(0);
            tasks_.RunPass(1);
            tasks_.EndFrame();
        }
    }
    // One turn at `ms` after the start.
    void FrameAt(uint32_t ms) {
        clock_.Set(kStart + ms - kFrameMs);
        Frame();
    }
    // Frames until `owner` is called back; how many it took, or -1 after `limit`.
    int FramesRunning(const Owner& owner, int limit = 400) {
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (owner.calls != 0) {
                return frames;
            }
        }
        return -1;
    }
    void ReleaseLeftButton() { dispatcher_.Dispatch(nullptr, platform::WM_LBUTTONUP, 0, 0); }

    CGameTask::Callback Done() const { return static_cast<CGameTask::Callback>(&Owner::Done); }
    static bool Same(CDirectDrawSurface& a, CDirectDrawSurface& b) {
        const size_t bytes = static_cast<size_t>(a.GetPitch()) * a.GetHeight();
        return a.GetPitch() == b.GetPitch() && a.GetHeight() == b.GetHeight() &&
               std::memcmp(a.Lock(), b.Lock(), bytes) == 0;
    }
    static uint32_t Pixel(CDirectDrawSurface& s, int x, int y) {
        const int bytes = graphics::BytesPerPixel(s.GetPixelFormat());
        uint32_t v = 0;
        std::memcpy(&v, s.Lock() + y * s.GetPitch() + x * bytes, bytes);
        return v;
    }
    bool IsListed(const CTask& task) const { return tasks_.Contains(&task) != 0; }

    platform::ManualClock clock_{kStart};
    platform::ScopedClock use_clock_{clock_};
    CTaskList tasks_;
    CMessageDispatcher dispatcher_;
    Owner owner_;
    CDirectDrawSurface target_, old_, new_, work_;
};

}  // namespace effects_test
