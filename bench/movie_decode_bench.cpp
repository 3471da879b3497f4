// Decoding and converting a 1024 x 768 mpeg1video movie to the display's 32-bit layout, beside
// the ffmpeg program decoding the same file to raw frames in the same run (frames a second of
// both), and the window thread's cost of taking a decoded frame (copied out, and handed to the
// player's frame surface) beside memcpy of a frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/support/movie_fixture.h"
#include "effects/dx_show_stream.h"
#include "memcpy_reference.h"
#include "platform/clock.h"
#include "platform/movie_stream.h"

namespace {

using testing_support::MovieFixture;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = 300;  // ten seconds at 30 frames a second
constexpr uint32_t kFrameMs = 34;

// The movie, made once for the whole run.
const std::string& MoviePath() {
    static testing_support::TempFolder folder;
    static const std::string path = [] {
        const std::string out = folder.Path() + "bench.mpg";
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1024x768:r=30:d=10"
            " -c:v mpeg1video -q:v 4 -f mpeg '" +
            out + "'";
        return std::system(command.c_str()) == 0 ? out : std::string();
    }();
    return path;
}

// Opens the movie and plays it from the start; false after marking the benchmark failed.
bool PlayMovie(benchmark::State& state, platform::MovieStream& stream, bool decoder_thread) {
    auto source = std::make_unique<platform::FileMovieSource>();
    platform::MovieStream::Options options;
    options.decoder_thread = decoder_thread;
    if (!source->Open(MoviePath()) || !stream.Open(std::move(source), options)) {
        state.SkipWithError("the movie cannot be opened");
        return false;
    }
    stream.Play();
    return true;
}

double Seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole movie decoded and converted frame by frame, on the calling thread.
void BM_MovieDecodeAndConvert(benchmark::State& state) {
    platform::ManualClock clock;
    platform::ScopedClock use_clock(clock);
    std::vector<uint8_t> frame(size_t{kWidth} * kHeight * 4);
    MoviePath();  // made before the timing starts
    int64_t frames = 0;
    for (auto _ : state) {
        platform::MovieStream stream;
        if (!PlayMovie(state, stream, false)) {
            return;
        }
        while (stream.GetTime() < stream.GetDuration()) {
            frames += stream.TakeFrame(frame.data(), kWidth * 4) ? 1 : 0;
            clock.Advance(kFrameMs);
        }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieDecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ffmpeg program decoding the same file to raw 32-bit frames, one thread as ours and with
// its own choice of threads.
void BM_FfmpegDecodeToRaw(benchmark::State& state) {
    MoviePath();
    const std::string threads = state.range(0) == 1 ? " -threads 1" : "";
    const std::string command = "ffmpeg -nostdin -v error" + threads + " -i '" + MoviePath() +
                                "' -f rawvideo -pix_fmt bgr0 -y /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kFrames), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) == 1 ? "one thread" : "ffmpeg's threads");
}
BENCHMARK(BM_FfmpegDecodeToRaw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the window thread's takes of frames the decoder thread has ready: `take` runs once a
// frame of the movie's time; only the calls that hand out a frame are timed, and a frame whose
// picture the decoder has not finished yet is waited for (a bounded number of tries) outside
// the timing.
template <typename Player, typename Take>
void TimeFrameTakes(benchmark::State& state, platform::ManualClock& clock, Player& player,
                    Take take) {
    double taken_total = 0;
    int64_t taken_frames = 0;
    for (auto _ : state) {
        if (player.GetTime() >= player.GetDuration()) {
            player.Seek(0);
        }
        clock.Advance(kFrameMs);
        double taken = 0;
        for (int tries = 0; tries < 1000000; ++tries) {
            const double start = Seconds();
            const bool got = take();
            const double end = Seconds();
            if (got) {
                taken = end - start;
                taken_total += taken;
                ++taken_frames;
                break;
            }
        }
        state.SetIterationTime(taken);
    }
    state.counters["us_per_taken_frame"] =
        taken_frames > 0 ? taken_total * 1e6 / static_cast<double>(taken_frames) : 0.0;
    state.counters["frames_taken"] = static_cast<double>(taken_frames);
}

// A frame copied out of the stream into memory of the caller's (TakeFrame).
void BM_WindowThreadTakeFrame(benchmark::State& state) {
    platform::ManualClock clock;
    platform::ScopedClock use_clock(clock);
    std::vector<uint8_t> frame(size_t{kWidth} * kHeight * 4);
    platform::MovieStream stream;
    if (!PlayMovie(state, stream, true)) {
        return;
    }
    TimeFrameTakes(state, clock, stream,
                   [&] { return stream.TakeFrame(frame.data(), kWidth * 4); });
}
// Each iteration waits for the decoder to have the next frame, so the count is fixed.
BENCHMARK(BM_WindowThreadTakeFrame)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// What the movie player does each frame: the due frame handed to its frame surface
// (CDxShowStream::Update).
void BM_WindowThreadPlayerUpdate(benchmark::State& state) {
    platform::ManualClock clock;
    platform::ScopedClock use_clock(clock);
    platform::SetMovieDecoderThread(true);
    auto source = std::make_unique<platform::FileMovieSource>();
    CDxShowStream player;
    if (!source->Open(MoviePath()) || player.Open(std::move(source), nullptr) == 0) {
        state.SkipWithError("the movie cannot be opened");
        return;
    }
    player.Play();
    TimeFrameTakes(state, clock, player, [&] { return player.Update() == 1; });
}
BENCHMARK(BM_WindowThreadPlayerUpdate)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// The memory limit: one copy of a 32-bit frame.
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
