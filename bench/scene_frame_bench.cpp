// One 1024 x 768 8888 scene frame as the game composes it, and each weather at 1999
// particles, beside memcpy of one frame in the same run.
//
// The scene: the black start, a full-screen opaque background, five characters with alpha
// through the layers' own drawing, one zoom layer (the scene stretched into its surface and
// copied out), and a message window (its frame and a page of rendered text blended in).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "core/engine_host.h"
#include "core/error_log.h"
#include "core/message_dispatcher.h"
#include "core/random.h"
#include "core/task_list.h"
#include "effects/easy_leaf.h"
#include "effects/easy_rain.h"
#include "effects/easy_snow.h"
#include "frame_bench.h"
#include "graphics/blend_tables.h"
#include "graphics/dib.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/effect_tables.h"
#include "graphics/sprite_anime.h"
#include "graphics/sprite_files.h"
#include "memcpy_reference.h"
#include "script/game_services.h"
#include "script/object_control.h"
#include "script/object_surface.h"

namespace {

using bench::kHeight;
using bench::kWidth;

// The layers' pictures are made here, so no file is ever read.
class NoFiles : public script::FileService, public graphics::SpriteFiles {
  public:
    int LoadFile(const char*, int, uint8_t**, uint32_t*) override { return 0; }
    int FreeBuffer(uint8_t**) override { return 1; }
    int FileExists(const char*, int) override { return 0; }
    int IsArchiveMode() const override { return 1; }
    int LoadSurface(const char*, CDirectDrawSurface* surface, CArcFile*) override {
        surface->Release();
        return 1;
    }
    int LoadDib(const char*, CDIB* image, CArcFile*) override {
        image->Release();
        return 1;
    }
    int LoadAlphaMap(const char*, CAlphaMap*, CArcFile*) override { return 1; }
    const std::string& GetInstallFolder() const override { return folder_; }
    int MakeInstallPath(const char*, int, char*) const override { return 0; }
    const std::string& GetWriteFolder() const override { return folder_; }
    int MakeWritePath(const char*, int, char*) const override { return 0; }
    int MakeFolder(const char*) const override { return 0; }
    CErrorLog& GetErrorLog() override { return log_; }

  private:
    std::string folder_;
    CErrorLog log_;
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

struct Scene {
    NoFiles files;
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
        MakePicture(*background.GetBaseSurface(), kWidth, kHeight, false);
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
        page.GetAlphaMap().FillRect(342, 574, 560, 150, 255);  // the page's text
    }

    void Compose() {
        back.Clear(0, 0, 0);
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
        back.Blt(0, 0, kWidth, kHeight, &page, 0, 0, 2);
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
        MakePicture(*leaf.GetImage(i), cells[i][0] * cells[i][2], cells[i][1], false);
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
