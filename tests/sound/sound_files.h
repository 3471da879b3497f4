// Sound files made at test time with sox and ffmpeg in a temporary folder, and the PCM that
// sox or ffmpeg decode them to, for comparing the decoders with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/temp_folder.h"

namespace testing_support {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return out;
}

class SoundFiles {
  public:
    // Runs a shell command quietly; true when it succeeded.
    static bool Run(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    std::string Path(const std::string& name) const { return folder_.Path() + name; }

    // sox: `effects` (for instance "synth 1 sine 440") into `name` with the output options.
    std::vector<uint8_t> Sox(const std::string& name, const std::string& output_options,
                             const std::string& effects) {
        EXPECT_TRUE(Run("sox -n " + output_options + " " + Path(name) + " " + effects)) << name;
        return ReadBytes(Path(name));
    }
    // ffmpeg: a sine tone of `seconds` into `name` with the output options.
    std::vector<uint8_t> Ffmpeg(const std::string& name, const std::string& output_options,
                                double seconds, int frequency = 440) {
        EXPECT_TRUE(
            Run("ffmpeg -nostdin -y -f lavfi -i sine=frequency=" + std::to_string(frequency) +
                ":duration=" + std::to_string(seconds) + " " + output_options + " " + Path(name)))
            << name;
        return ReadBytes(Path(name));
    }
    // The 16-bit PCM sox decodes the file to, in the file's rate and channels.
    std::vector<int16_t> SoxDecode(const std::string& name) {
        EXPECT_TRUE(Run("sox " + Path(name) + " -t raw -e signed -b 16 -L " + Path(name + ".raw")));
        return AsSamples(ReadBytes(Path(name + ".raw")));
    }
    std::vector<int16_t> FfmpegDecode(const std::string& name) {
        EXPECT_TRUE(
            Run("ffmpeg -nostdin -y -i " + Path(name) + " -f s16le " + Path(name + ".raw")));
        return AsSamples(ReadBytes(Path(name + ".raw")));
    }

  private:
    TempFolder folder_;
};

// The best normalised correlation of a against b from `offset` on, over lags of up to `max_lag`
// samples either way.
inline double BestCorrelation(const std::vector<int16_t>& a, const std::vector<int16_t>& b,
                              size_t offset, int max_lag) {
    double best = -1;
    for (int lag = -max_lag; lag <= max_lag; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const long j = static_cast<long>(offset + i) + lag;
            if (j < 0 || j >= static_cast<long>(b.size())) {
                continue;
            }
            ab += static_cast<double>(a[i]) * b[j];
            aa += static_cast<double>(a[i]) * a[i];
            bb += static_cast<double>(b[j]) * b[j];
        }
        if (aa > 0 && bb > 0) {
            best = std::max(best, ab / std::sqrt(aa * bb));
        }
    }
    return best;
}

}  // namespace testing_support
