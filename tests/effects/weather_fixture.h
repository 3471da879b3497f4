// A task list and dispatcher for the weather tasks to join, an 8888 target, and a hash of
// what was drawn into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/engine_host.h"
#include "core/message_dispatcher.h"
#include "core/random.h"
#include "core/task_list.h"
#include "effects/easy_leaf.h"
#include "effects/easy_rain.h"
#include "effects/easy_snow.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/effect_tables.h"

namespace effects_test {

class WeatherTest : public testing::Test {
  protected:
    WeatherTest() {
        BuildBlendTables();
        static const bool tables_built = (GetEffectTables().Build(16, 16), true);
        (void)tables_built;
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        core::SetEngineHost(&tasks_, &dispatcher_);
        target_.Create(1024, 768, kSurfaceSystemMemory, kSurfaceFormat8888);
        target_.Clear(0, 0, 0);
        core::SeedRandom(12345);
    }
    ~WeatherTest() override {
        tasks_.RemoveAll();
        core::SetEngineHost(nullptr, nullptr);
        GetDirectDrawManager().SetPixelFormatCode(saved_format_);
    }

    // FNV-1a over every pixel of the target.
    uint64_t Hash() {
        const uint8_t* pixels = target_.Lock();
        uint64_t hash = 1469598103934665603ull;
        for (int i = 0; i < target_.GetPitch() * target_.GetHeight(); ++i) {
            hash = (hash ^ pixels[i]) * 1099511628211ull;
        }
        return hash;
    }
    bool IsBlack() {
        const uint8_t* pixels = target_.Lock();
        for (int i = 0; i < target_.GetPitch() * target_.GetHeight(); ++i) {
            if ((i % 4) != 3 && pixels[i] != 0) {
                return false;
            }
        }
        return true;
    }
    // A w x h picture of one colour, opaque.
    static void MakePicture(CDirectDrawSurface& picture, int w, int h, uint8_t r, uint8_t g,
                            uint8_t b) {
        picture.Create(w, h, kSurfaceSystemMemory, kSurfaceFormat8888);
        picture.Clear(r, g, b);
        picture.GetAlphaMap().Fill(255);
    }

    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
    CTaskList tasks_;
    CMessageDispatcher dispatcher_;
    CDirectDrawSurface target_;
    // The effects join the task list when they start, so they live in the fixture, which
    // takes them out of the list before they go.
    CEasyRain rain_;
    CEasyRain second_rain_;
    CEasySnow snow_;
    CEasyLeaf leaf_;
};

}  // namespace effects_test
