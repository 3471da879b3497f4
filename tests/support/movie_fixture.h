// Movies made at test time with the ffmpeg program: one second red, one second blue, a 440 Hz
// tone under both, mpeg1video with mp2 sound in an MPEG program stream. Made once per test
// program and read from memory or from the file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace testing_support {

class MovieFixture {
  public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    // The red-then-blue movie, kWidth x kHeight; empty when ffmpeg failed.
    static const std::vector<uint8_t>& RedBlue() {
        static MovieFixture fixture(kWidth, kHeight, 1);
        return fixture.bytes_;
    }

    // A disguised copy of `movie` behind `picture`: the picture's bytes over the movie's first
    // bytes, which move to the end.
    static std::vector<uint8_t> Disguise(const std::vector<uint8_t>& movie,
                                         const std::vector<uint8_t>& picture) {
        std::vector<uint8_t> out = movie;
        out.insert(out.end(), movie.begin(), movie.begin() + picture.size());
        std::copy(picture.begin(), picture.end(), out.begin());
        return out;
    }

    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    MovieFixture(int width, int height, int seconds_each) {
        TempFolder folder;
        const std::string out = folder.Path() + "movie.mpg";
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string each = std::to_string(seconds_each);
        const std::string total = std::to_string(seconds_each * 2);
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i color=red:s=" + size + ":r=30:d=" + each +
            " -f lavfi -i color=blue:s=" + size + ":r=30:d=" + each +
            " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + total +
            " -filter_complex \"[0:v][1:v]concat=n=2:v=1:a=0[v]\" -map \"[v]\" -map 2:a"
            " -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 128k -f mpeg '" +
            out + "'";
        if (std::system(command.c_str()) == 0) {
            bytes_ = Read(out);
        }
    }

    std::vector<uint8_t> bytes_;
};

}  // namespace testing_support
