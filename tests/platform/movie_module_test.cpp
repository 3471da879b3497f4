/*
 * Loads the movie decoder from a shared object and checks both outcomes: a usable module yields an
 * entry whose decoder turns the fixture movie into pixels, and an unusable one yields null plus a
 * reason in the error string. The last test goes through MovieStream instead, with the linked
 * decoder taken out, to see that the load failure reaches the stream's own error text. That linked
 * decoder is shared by the whole process, so it has to be put back afterwards.
 */
#include "platform/movies/movie_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../support/movie_fixture.h"
#include "../support/temp_folder.h"
#include "platform/movies/module/ffmpeg_movie_module.h"

namespace {

using platform::MemoryMovieSource;
using platform::movies::LoadMovieModule;
using platform::movies::MovieDecoder;
using testing_support::MovieFixture;

TEST(MovieModule, TheBuiltModuleDecodesAMovie) {
    ASSERT_FALSE(MovieFixture::RedBlue().empty()) << "ffmpeg could not make the fixture";
    std::string error;
    const platform::movies::MovieModuleEntry* entry = LoadMovieModule(SORVELT_MOVIE_MODULE, error);
    ASSERT_NE(entry, nullptr) << error;
    std::unique_ptr<MovieDecoder> decoder(entry->create_decoder());
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->Open(std::make_unique<MemoryMovieSource>(MovieFixture::RedBlue()),
                              platform::MoviePixelLayout::k8888, false))
        << decoder->Error();
    EXPECT_EQ(decoder->Width(), MovieFixture::kWidth);
    EXPECT_EQ(decoder->Height(), MovieFixture::kHeight);
    MovieDecoder::Step step = MovieDecoder::Step::kProgress;
    // Next can report kProgress repeatedly before a picture is ready. The bound of 1000 makes a
    // decoder that gets nowhere fail the assertion below instead of hanging the test.
    for (int i = 0; i < 1000 && step == MovieDecoder::Step::kProgress; ++i) {
        step = decoder->Next(true, false);
    }
    ASSERT_EQ(step, MovieDecoder::Step::kVideo) << decoder->Error();
    // k8888 takes four bytes per pixel, so a row is kWidth * 4 bytes, the same stride ConvertVideo
    // is given.
    std::vector<uint8_t> pixels(MovieFixture::kWidth * MovieFixture::kHeight * 4);
    decoder->ConvertVideo(pixels.data(), MovieFixture::kWidth * 4);
    uint32_t centre = 0;
    std::memcpy(
        &centre,
        pixels.data() +
            (MovieFixture::kHeight / 2 * MovieFixture::kWidth + MovieFixture::kWidth / 2) * 4,
        4);
    // Red sits in bits 16 to 23 and blue in bits 0 to 7. The limits of 200 and 60 leave room for
    // colour shifts from encoding and conversion.
    EXPECT_GT((centre >> 16) & 0xff, 200u) << std::hex << centre;  // the first second is red
    EXPECT_LT(centre & 0xff, 60u) << std::hex << centre;
}

TEST(MovieModule, ModulesThatCannotServeAreRefusedWithTheReason) {
    testing_support::TempFolder folder;
    const std::string garbage = folder.Path() + "garbage.so";
    // The file exists but is no ELF object, so the loader gets further than with the absent path
    // and must still refuse it.
    MovieFixture::Write(garbage, {'n', 'o', 't', ' ', 'E', 'L', 'F'});
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"absent", folder.Path() + "absent.so", "cannot be loaded"},
        {"not a shared object", garbage, "cannot be loaded"},
        {"no entry", SORVELT_MOVIE_MODULE_WITHOUT_ENTRY, "has no entry"},
        {"another interface", SORVELT_MOVIE_MODULE_OTHER_INTERFACE, "built for interface"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(LoadMovieModule(c.path, error), nullptr) << c.name;
        // Looks for a fragment of the message, so the rest of the wording may change freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(MovieModule, WithoutTheModuleAStreamRefusesToOpenAndSaysWhy) {
    ASSERT_FALSE(MovieFixture::RedBlue().empty()) << "ffmpeg could not make the fixture";
    std::string error;
    // With a module beside the program the load would succeed and there would be no refusal to
    // test.
    if (std::filesystem::exists(platform::movies::MovieModulePathBesideProgram(error))) {
        GTEST_SKIP() << "this test program has the movie module beside it";
    }
    // Null takes out the linked decoder, so opening a stream depends on the module file.
    platform::movies::UseLinkedMovieDecoder(nullptr);
    platform::StartLoadingMovieDecoder();
    platform::MovieStream stream;
    platform::MovieStream::Options options;
    options.decoder_thread = false;
    const bool opened =
        stream.Open(std::make_unique<MemoryMovieSource>(MovieFixture::RedBlue()), options);
    // Put back before the outcome is checked, so that later streams in this process have a decoder
    // again. This is why the result of Open is kept in a variable.
    platform::movies::UseLinkedMovieDecoder(&platform::movies::FfmpegMovieModule());
    EXPECT_FALSE(opened);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_NE(stream.Error().find("movie module cannot be loaded"), std::string::npos)
        << stream.Error();
}

}  // namespace
