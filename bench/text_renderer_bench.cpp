// A page of message text: 400 cells drawn one by one into a surface and its alpha plane in the
// outlined smooth style at size 22, as the message windows draw a page. Cold: every glyph is
// rasterised again; warm: the glyphs come from the raster cache.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/direct_draw_surface.h"
#include "graphics/text_renderer.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_rasterizer.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kCells = 400;
constexpr int kPerLine = 20;
constexpr int kSize = 22;

// 400 characters of ordinary prose: kana and kanji, many repeated as on a real page.
std::vector<std::string> PageCells() {
    const std::string prose =
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめ"
        "した所でニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というもの"
        "を見た。しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。";
    std::vector<std::string> cells;
    for (size_t i = 0; cells.size() < kCells; i = (i + 2) % prose.size()) {
        cells.push_back(prose.substr(i, 2));
    }
    return cells;
}

void DrawPage(CTextRenderer& renderer, CDirectDrawSurface& surface,
              const std::vector<std::string>& cells) {
    for (int i = 0; i < kCells; ++i) {
        renderer.SetPos(40 + (i % kPerLine) * kSize, 40 + (i / kPerLine) * (kSize + 14));
        renderer.DrawStringAlpha(&surface, cells[i].c_str());
    }
}

void PageAlpha(benchmark::State& state, bool warm) {
    platform::FontRasterizer rasterizer(platform::FontCatalog::Instance());
    CTextRenderer renderer(rasterizer);
    renderer.Init(nullptr);
    renderer.SetMode(CTextRenderer::kModeOutlineSmooth);
    renderer.SetSize(kSize, kSize);
    renderer.SetWeight(10);
    CDirectDrawSurface surface;
    surface.Create(1024, 768, kSurfaceSystemMemory, static_cast<SurfaceFormat>(state.range(0)));
    const std::vector<std::string> cells = PageCells();
    DrawPage(renderer, surface, cells);
    for (auto _ : state) {
        if (!warm) {
            rasterizer.ClearCache();
        }
        DrawPage(renderer, surface, cells);
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = kCells;
}

void BM_PageOutlinedSmoothAlphaCold(benchmark::State& state) {
    PageAlpha(state, false);
}
void BM_PageOutlinedSmoothAlphaWarm(benchmark::State& state) {
    PageAlpha(state, true);
}

BENCHMARK(BM_PageOutlinedSmoothAlphaCold)->Arg(8888)->Arg(565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOutlinedSmoothAlphaWarm)->Arg(8888)->Arg(565)->Unit(benchmark::kMicrosecond);

}  // namespace
