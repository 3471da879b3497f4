// One 1024 x 768 8888 scene frame as the game composes it, and each weather at 1999
// particles, beside memcpy of one frame in the same run.
//
// The scene: the frame's start, a full-screen opaque background read from a 24-bit BMP (as the
// sample's background is), five characters with alpha through the layers' own drawing, one
// zoom layer (the scene stretched into its surface and copied out), and a message window (its
// frame, and a page of rendered text blended in a character cell at a time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/bmp_bytes.h"
#include "../tests/support/memory_files.h"
#include "../tests/support/temp_folder.h"
#include "core/engine_globals.h"
#include "core/engine_host.h"
#include "core/message_dispatcher.h"
#include "core/random.h"
#include "core/task_list.h"
#include "effects/easy_leaf.h"
#include "effects/easy_rain.h"
#include "effects/easy_snow.h"
#include "frame_bench.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/effect_tables.h"
#include "graphics/sprite_anime.h"
#include "memcpy_reference.h"
#include "script/game_services.h"
#include "script/object_control.h"
#include "script/object_surface.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// The layers' pictures are made here; a picture loaded by name is read from the work folder.
class BenchFiles final : public testing_support::MemoryFiles {
  public:
    int LoadSurface(const char* name, CDirectDrawSurface* surface, CArcFile*) override {
        surface->Release();
        surface->Load(name, nullptr);
        return 1;
    }
};

// A picture of random pixels; with alpha, a character's shape: opaque inside an ellipse,
// a soft edge, transparent outside.
void MakePicture(CDirectDrawSurface& picture, int w, int h, bool with_alpha) {
    picture.Create(w, h, kSurfaceSystemMemory, kSurfaceFormat8888);
    std::mt19937 random(w * 31 + h);
    uint8_t* p = picture.Lock();
    for (size_t i = 0; i < size_t(w) * h * 4; ++i) {
        p[i] = static_cast<uint8_t>(random());
    }
    CAlphaMap& alpha = picture.GetAlphaMap();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            const double d = dx * dx + dy * dy;
            alpha.GetRow(y)[x] = !with_alpha ? 255 : d < 0.8 ? 255 : d < 1.0 ? 128 : 0;
        }
    }
}

// A strip of leaf cells as the game's leaf pictures hold them: in each w x h cell an ellipse of
// random pixels, narrower frame by frame as the leaf turns edge-on and back, on the colour key.
void MakeLeafPicture(CDirectDrawSurface& picture, int w, int h, int frames) {
    picture.Create(w * frames, h, kSurfaceSystemMemory, kSurfaceFormat8888);
    std::mt19937 random(w * 31 + h);
    uint8_t* p = picture.Lock();
    const double ry = h / 2.0 - 6;
    for (int frame = 0; frame < frames; ++frame) {
        const double rx = std::max(3.0, (w / 2.0 - 6) * std::abs(std::cos(M_PI * frame / frames)));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double dx = (x + 0.5 - w / 2.0) / rx, dy = (y + 0.5 - h / 2.0) / ry;
                const uint32_t leaf = random() & 0xFFFF00FF,
                               pixel = dx * dx + dy * dy <= 1.0 ? leaf : 0x00FF00;
                std::memcpy(p + size_t(y) * picture.GetPitch() + size_t(frame * w + x) * 4, &pixel,
                            4);
            }
        }
    }
}

// Loads the background as the game loads a BMP, from a work folder that is gone afterwards.
void LoadBackground(CObjectSurface& background) {
    const testing_support::TempFolder folder;
    const std::string saved = GetEngineGlobals().work_dir;
    GetEngineGlobals().work_dir = folder.Path();
    const std::vector<uint8_t> bmp = testing_support::MakeBmp(kWidth, kHeight, 24, false);
    std::ofstream(GetEngineGlobals().work_dir + "bg.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    background.Load("bg.bmp");
    GetEngineGlobals().work_dir = saved;
    // The layer must draw it with the plain copy the game gives an opaque picture.
    if (background.GetBaseSurface()->GetWidth() != kWidth ||
        background.GetBaseSurface()->HasAlpha() != 0) {
        std::abort();
    }
}

struct Scene {
    BenchFiles files;
    CSpriteAnime sprites{files};
    CObjectControl objects;
    CObjectSurface background{files, sprites};
    CObjectSurface characters[5] = {
        {files, sprites}, {files, sprites}, {files, sprites}, {files, sprites}, {files, sprites}};
    CObjectSurface zoom_picture{files, sprites};
    SImageObject layers[6] = {};
    SZoomObject zoom = {};
    CDirectDrawSurface frame, page, back;

    Scene() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        back.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888);
        LoadBackground(background);
        layers[0].surface = &background;
        for (int i = 0; i < 5; ++i) {
            MakePicture(*characters[i].GetBaseSurface(), 300, 560, true);
            layers[i + 1].surface = &characters[i];
            layers[i + 1].x = 40 + i * 190;
            layers[i + 1].y = kHeight - 560;
        }
        for (SImageObject& layer : layers) {
            layer.visible = 1;
        }
        zoom.surface = &zoom_picture;
        objects.CreateZoom(&zoom);
        objects.SetZoomDst(&zoom, 580, 430, 200, 150);
        objects.SetZoomSrc(&zoom, 0, 0, kWidth, kHeight);
        objects.SetVisible(&zoom, 1);
        MakePicture(frame, 800, 220, true);
        frame.GetAlphaMap().Fill(200);
        MakePicture(page, kWidth, kHeight, true);
        page.GetAlphaMap().Fill(0);
        page.GetAlphaMap().FillRect(342, 560, 23 * kCellStep, 6 * kLineStep, 255);  // the text
    }

    // A full page: six lines of 23 characters of the game's 22-pixel face.
    static constexpr int kCellSize = 22, kCellStep = 24, kLineStep = 25;

    void Compose() {
        objects.ClearUnder(&layers[0], &back);
        objects.DrawLayer(&layers[0], &back);
        // A loaded character carries its picture's alpha flag, and its layer then draws it
        // with this per-pixel alpha copy; pictures made in place have no flag to carry.
        for (int i = 1; i < 6; ++i) {
            CDirectDrawSurface* picture = layers[i].surface->GetBaseSurface();
            back.Blt(layers[i].x, layers[i].y, picture->GetWidth(), picture->GetHeight(), picture,
                     0, 0, 2);
        }
        objects.RenderZoomSource(&zoom, &back);
        objects.DrawZoom(&zoom, &back);
        back.Blt(112, 540, 800, 220, &frame, 0, 0, 2);
        // A shown character cell is copied with the page's own alpha.
        for (int line = 0; line < 6; ++line) {
            for (int cell = 0; cell < 23; ++cell) {
                const int x = 342 + cell * kCellStep, y = 560 + line * kLineStep;
                back.Blt(x, y, kCellSize, kCellSize, &page, x, y, 2);
            }
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_SceneFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    bench::MeasureFrame(state, [&] { scene.Compose(); });
}

// The weathers at 1999 particles, pre-filled at Start, moved and drawn once a frame.
struct WeatherBench {
    CTaskList tasks;
    CMessageDispatcher dispatcher;
    CDirectDrawSurface back;

    WeatherBench() {
        BuildBlendTables();
        GetEffectTables().Build(16, 16);
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        core::SetEngineHost(&tasks, &dispatcher);
        back.Create(kWidth, kHeight, kSurfaceSystemMemory, kSurfaceFormat8888);
    }
    ~WeatherBench() {
        tasks.RemoveAll();
        core::SetEngineHost(nullptr, nullptr);
    }
};

// `started` runs after Start, as the leaves' cells must.
template <class Weather, class Started>
void MeasureWeather(benchmark::State& state, Weather& weather, Started started) {
    WeatherBench bench;
    core::SeedRandom(1);
    weather.Start(&bench.back, CWeatherEffect::kPriority, 1, 1);
    started();
    bench::MeasureFrame(state, [&] { weather.OnDraw(); });
}

void BM_Rain(benchmark::State& state) {
    static CEasyRain rain;
    rain.SetParams(1999, 10, 0, 5, 30);
    MeasureWeather(state, rain, [] {});
}

void BM_Snow(benchmark::State& state) {
    static CEasySnow snow;
    for (int i = 0; i < 3; ++i) {
        MakePicture(*snow.GetImage(i), 16 - 4 * i, 16 - 4 * i, false);
    }
    snow.SetParams(1999, 0, 0.0, 5, 50, 20, 0.0);
    MeasureWeather(state, snow, [] {});
}

void BM_Leaves(benchmark::State& state) {
    static CEasyLeaf leaf;
    const int cells[3][4] = {{80, 64, 6, 4}, {80, 80, 8, 5}, {112, 48, 8, 6}};
    for (int i = 0; i < 3; ++i) {
        MakeLeafPicture(*leaf.GetImage(i), cells[i][0], cells[i][1], cells[i][2]);
    }
    leaf.SetParams(1999, 10, 5.0, 10, 50, 80, 0.0, 0.2);
    MeasureWeather(state, leaf, [&] {
        for (int i = 0; i < 3; ++i) {
            leaf.SetImageCells(i, cells[i][0], cells[i][1], cells[i][2], cells[i][3]);
        }
    });
}

}  // namespace

BENCHMARK(BM_MemcpyFrame);
BENCHMARK(BM_SceneFrame);
BENCHMARK(BM_Rain);
BENCHMARK(BM_Snow);
BENCHMARK(BM_Leaves);
