// One second of the game's busiest mix (two music streams resampled from 22050 Hz and
// eighteen static sounds at 44100 Hz, all panned and below full volume) beside libvorbis
// decoding one second of one Ogg Vorbis stream: the mix should cost less than that decode.
#include <benchmark/benchmark.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"

namespace {

constexpr uint32_t kSecond = platform::kMixRate;
constexpr uint32_t kBlock = 1024;  // the frames the audio device asks for at a time

std::unique_ptr<platform::AudioVoice> LoopingVoice(platform::AudioMixer& mixer, uint32_t rate,
                                                   int volume, int pan, uint32_t seed) {
    const platform::AudioFormat format{2, rate};
    auto voice = mixer.CreateVoice(format, format.BytesPerSecond());
    std::vector<int16_t> pcm(voice->SizeBytes() / 2);
    for (int16_t& s : pcm) {
        seed = seed * 1103515245u + 12345u;
        s = static_cast<int16_t>((seed >> 16) & 0x3FFF);
    }
    voice->Write(0, pcm.data(), voice->SizeBytes());
    voice->SetVolume(volume);
    voice->SetPan(pan);
    voice->Play(true);
    return voice;
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// An Ogg Vorbis file of 44100 Hz stereo that sox makes for the run; "" when it cannot.
std::string MakeOgg() {
    const std::string path = "/tmp/sorvelt_bench_" + std::to_string(getpid()) + ".ogg";
    const std::string command =
        "sox -n -r 44100 -c 2 -C 5 " + path + " synth 3 sine 200-2000 sine 330 vol 0.5";
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0 ? path : std::string();
}

void DecodeOneSecond(OggVorbis_File& file, std::vector<char>& pcm) {
    ov_pcm_seek(&file, 0);
    size_t got = 0;
    int section = 0;
    while (got < pcm.size()) {
        const long n =
            ov_read(&file, pcm.data() + got, static_cast<int>(pcm.size() - got), 0, 2, 1, &section);
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
}

// Milliseconds libvorbis takes for one second, the best of a few runs.
double DecodeMs() {
    const std::string path = MakeOgg();
    OggVorbis_File file;
    if (path.empty() || ov_fopen(path.c_str(), &file) != 0) {
        return 0;
    }
    std::vector<char> pcm(kSecond * 4);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const double start = NowMs();
        DecodeOneSecond(file, pcm);
        best = std::min(best, NowMs() - start);
    }
    ov_clear(&file);
    std::remove(path.c_str());
    return best;
}

void BM_MixTwentyVoices(benchmark::State& state) {
    platform::AudioMixer mixer;
    std::vector<std::unique_ptr<platform::AudioVoice>> voices;
    voices.push_back(LoopingVoice(mixer, 22050, -600, -2000, 1));
    voices.push_back(LoopingVoice(mixer, 22050, -900, 2000, 2));
    for (int i = 0; i < 18; ++i) {
        voices.push_back(LoopingVoice(mixer, kSecond, -300 * (i % 5), (i - 9) * 1000, 10 + i));
    }
    std::vector<int16_t> out(kBlock * 2);
    double best = 1e9;
    for (auto _ : state) {
        const double start = NowMs();
        for (uint32_t done = 0; done < kSecond; done += kBlock) {
            mixer.Render(out.data(), std::min(kBlock, kSecond - done));
        }
        benchmark::DoNotOptimize(out.data());
        best = std::min(best, NowMs() - start);
    }
    // The goal: below 1, the mix cheaper than decoding one stream.
    const double decode = DecodeMs();
    if (decode > 0) {
        state.counters["mix_over_decode"] = best / decode;
    }
    state.SetLabel("one second of 20 voices");
}
BENCHMARK(BM_MixTwentyVoices)->Unit(benchmark::kMillisecond);

// libvorbis itself: one second of 44100 Hz stereo decoded from a file sox made for the run.
void BM_VorbisDecodeOneSecond(benchmark::State& state) {
    const std::string path = MakeOgg();
    OggVorbis_File file;
    if (path.empty() || ov_fopen(path.c_str(), &file) != 0) {
        state.SkipWithError("no Ogg file to decode (sox or libvorbis failed)");
        return;
    }
    std::vector<char> pcm(kSecond * 4);
    for (auto _ : state) {
        DecodeOneSecond(file, pcm);
        benchmark::DoNotOptimize(pcm.data());
    }
    ov_clear(&file);
    std::remove(path.c_str());
    state.SetLabel("reference: one second of one stream");
}
BENCHMARK(BM_VorbisDecodeOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
