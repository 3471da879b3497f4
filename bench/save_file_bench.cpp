// A save file of the sample game's first scene on a screen as the program's window gives it
// (its thumbnail, layers, windows and variables):
// one save, written and flushed to disk, beside one write and fsync of the same bytes in the
// same folder; one load beside reading the file, and the load's parse of the bytes alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "../tests/support/private_install.h"
#include "../tests/support/sample_game.h"
#include "../tests/support/temp_folder.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/effect_tables.h"
#include "platform/file_system.h"
#include "script/save_file.h"

namespace {

// A second of play at the page, so that the figures' fade-in has ended and the scene holds
// every layer.
bool SettleTheScene(SampleGame& game) {
    for (int frame = 0; frame < 30; ++frame) {
        game.Frame();
    }
    return game.App().GetGameMain().GetKeyWait() == 1;
}

// The sample game at its first page in a private install folder, saved once.
struct SavedScene {
    SavedScene() {
        const std::string install =
            testing_support::PrivateInstall(SORVELT_SAMPLE_INSTALL_FILE, folder.Path());
        game = std::make_unique<SampleGame>(install.c_str());
        CGameMain& main = game->App().GetGameMain();
        // The screen the program's window gives the game, so the scene is drawn as in play
        // and the thumbnail shows it.
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        if (GetEffectTables().ring_value.size() != 1024u * 768u) {
            GetEffectTables().Build(1024, 768);
        }
        platform::InputFile file;
        ready =
            !install.empty() && game->Started() &&
            game->App().GetDraw().GetBackBuffer()->Create(1024, 768, kSurfaceSystemMemory,
                                                          kSurfaceFormat8888) == 0 &&
            game->PlayToTheFirstPage() && SettleTheScene(*game) &&
            main.SaveGame("bench.sav") == 1 && file.Open(path) &&
            platform::ReadWholeFile(file, size_t{1} << 24, bytes) == platform::ReadResult::kRead;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<SampleGame> game;
    const std::string path = folder.Path() + "save/bench.sav";
    std::string bytes;
    bool ready = false;
};

SavedScene& Scene() {
    static SavedScene scene;
    return scene;
}

void BM_SaveGame(benchmark::State& state) {
    SavedScene& scene = Scene();
    CGameMain& game = scene.game->App().GetGameMain();
    for (auto _ : state) {
        if (!scene.ready || game.SaveGame("bench.sav") != 1) {
            state.SkipWithError("the sample game cannot be saved");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes.size()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

// The reference: the same bytes written over a file beside it with one write and one fsync.
void BM_WriteAndFsync(benchmark::State& state) {
    SavedScene& scene = Scene();
    const std::string path = scene.folder.Path() + "save/plain.sav";
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 &&
                             write(fd, scene.bytes.data(), scene.bytes.size()) ==
                                 static_cast<ssize_t>(scene.bytes.size()) &&
                             fsync(fd) == 0;
        if (fd >= 0) {
            close(fd);
        }
        if (!scene.ready || !written) {
            state.SkipWithError("the file cannot be written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes.size()));
}
BENCHMARK(BM_WriteAndFsync)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
    SavedScene& scene = Scene();
    CGameMain& game = scene.game->App().GetGameMain();
    for (auto _ : state) {
        if (!scene.ready || game.LoadGame("bench.sav") != 1) {
            state.SkipWithError("the save file cannot be loaded");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes.size()));
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

// The load's own reading, as the game reads a file to load it: the file from its thumbnail's
// end (a load has no use for the picture) read and parsed into the staging record.
void BM_ReadAndParse(benchmark::State& state) {
    SavedScene& scene = Scene();
    auto save = std::make_unique<script::SSaveFile>();
    for (auto _ : state) {
        platform::InputFile file;
        platform::FileBytes rest;
        std::string reason;
        if (!file.Open(scene.path) ||
            platform::ReadFileFrom(file, script::kThumbnailBytes, size_t{1} << 24, rest) !=
                platform::ReadResult::kRead ||
            !script::DecodeSaveFileRest(rest.View(), *save, reason)) {
            state.SkipWithError("the save file cannot be parsed");
            break;
        }
        benchmark::DoNotOptimize(save->read_position);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes.size()));
}
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMillisecond);

// The reference: the file read with one open and one read.
void BM_ReadFile(benchmark::State& state) {
    SavedScene& scene = Scene();
    std::string buffer(scene.bytes.size() + 1, '\0');
    for (auto _ : state) {
        const int fd = open(scene.path.c_str(), O_RDONLY);
        const ssize_t got = fd >= 0 ? read(fd, buffer.data(), buffer.size()) : -1;
        if (fd >= 0) {
            close(fd);
        }
        if (!scene.ready || got != static_cast<ssize_t>(scene.bytes.size())) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes.size()));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

}  // namespace
