/*
 * Plays a generated two-second movie, red for the first second and blue for the second, through
 * MovieStream and checks pictures, time and sound. Movie time follows a hand-driven clock, or the
 * amount of sound pulled when an audio sink is attached, so most tests run without real waiting.
 * Unless a test is about the decoder thread, that thread is switched off and decoding happens
 * inside the calls the test makes. Two further tests cover the view that restores a movie hidden
 * behind a picture, and the last one sends the sound through the real mixer.
 */
#include "platform/movie_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>

#include "../support/movie_fixture.h"
#include "platform/audio_mixer.h"
#include "platform/clock.h"
#include "platform/mixer_movie_sink.h"

namespace {

using platform::MovieStream;
using testing_support::MovieFixture;

// Movie time counts in units of 100 ns, while the manual clock counts milliseconds: advancing by
// 500 moves the movie by 5000000.
constexpr int64_t kSecond = 10000000;
constexpr int kW = MovieFixture::kWidth;
constexpr int kH = MovieFixture::kHeight;

// The mixer's side of the sound, pulled by hand.
class HandSink final : public platform::MovieAudioSink {
  public:
    // The stream calls this while opening and Disconnect while closing, so feed_ is non-null just
    // as long as the sink is attached.
    void Connect(platform::MovieAudioFeed* feed) override { feed_ = feed; }
    void Disconnect() override { feed_ = nullptr; }
    // Returns interleaved stereo, two samples per frame. The buffer starts zeroed, so a sink
    // without a feed gives silence.
    std::vector<int16_t> Pull(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        if (feed_ != nullptr) {
            feed_->RenderAudio(out.data(), frames);
        }
        return out;
    }
    // Borrowed from the stream, not owned.
    platform::MovieAudioFeed* feed_ = nullptr;
};

struct StreamFixture : ::testing::Test {
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing fixture movie
        // shows up as this one message.
        ASSERT_FALSE(MovieFixture::RedBlue().empty()) << "ffmpeg could not make the fixture";
    }
    // Opens the fixture movie with the decoder thread off, so a result depends on the clock and
    // the calls made, not on thread scheduling.
    bool Open(MovieStream& stream, platform::MovieAudioSink* sink = nullptr,
              platform::MoviePixelLayout layout = platform::MoviePixelLayout::k8888) {
        MovieStream::Options options;
        options.layout = layout;
        options.audio = sink;
        options.decoder_thread = false;
        return stream.Open(std::make_unique<platform::MemoryMovieSource>(MovieFixture::RedBlue()),
                           options);
    }
    // The centre pixel of the frame the stream hands out now, as 0xRRGGBB (888-widened).
    uint32_t CentreColour(MovieStream& stream, bool* fresh = nullptr) {
        // The pixel is read from pixels_ whether or not a frame was handed out. When none was, the
        // colour comes from what earlier calls left in the buffer, so pass fresh where the
        // difference matters.
        const bool got = stream.TakeFrame(pixels_.data(), kW * 4);
        if (fresh != nullptr) {
            *fresh = got;
        }
        uint32_t p;
        std::memcpy(&p, pixels_.data() + (kH / 2 * kW + kW / 2) * 4, 4);
        // Drops the top byte, which carries no colour.
        return p & 0xFFFFFF;
    }
    // The limits leave slack for lossy encoding: a strong channel above 200, the other two below
    // 60.
    static bool IsRed(uint32_t c) {
        return (c >> 16) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60;
    }
    static bool IsBlue(uint32_t c) {
        return (c >> 16) < 60 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) > 200;
    }

    platform::ManualClock clock_{1000};
    // Installs clock_ as the clock in force and refers to it, so it must be declared after it and
    // is destroyed before it.
    platform::ScopedClock scoped_{clock_};
    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(kW * kH * 4);
};

TEST(DisguisedMovieView, ServesTheOriginalMovieByteForByteAtEveryOffset) {
    std::vector<uint8_t> movie(1000);
    // Byte i is (i + 7) mod 256, so neighbours differ and a read shifted by a single byte fails
    // the comparison. The pattern wraps to 0 at index 249.
    std::iota(movie.begin(), movie.end(), uint8_t{7});
    const std::vector<uint8_t> picture(100, 0xEE);
    const std::vector<uint8_t>& restored = movie;
    std::string error;
    // The length of the picture is passed in as well as the file, as the view needs it to know how
    // much of the movie's head was displaced.
    auto view = platform::DisguisedMovieView::Create(
        std::make_unique<platform::MemoryMovieSource>(MovieFixture::Disguise(movie, picture)),
        picture.size(), error);
    ASSERT_TRUE(view) << error;
    ASSERT_EQ(view->Size(), restored.size());
    // Reads inside the head, across its end, inside the body, up to and past the end.
    const struct {
        uint64_t offset;
        size_t length;
    } reads[] = {{0, 1}, {0, 100}, {50, 100}, {99, 2}, {100, 10}, {0, 1100}, {990, 50}, {1000, 5}};
    for (const auto& r : reads) {
        std::vector<uint8_t> got(r.length, 0);
        const size_t n = view->ReadAt(r.offset, got.data(), r.length);
        // Expected length of a read: {990, 50} gives 10, {0, 1100} gives 1000 and {1000, 5} gives
        // 0. The offset is compared first because the subtraction is unsigned and would wrap for
        // an offset past the end.
        const size_t want = r.offset >= restored.size()
                                ? 0
                                : std::min<size_t>(r.length, restored.size() - r.offset);
        ASSERT_EQ(n, want) << r.offset << "+" << r.length;
        // Compares the n bytes delivered; the rest of the buffer is not looked at.
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, restored.begin() + r.offset))
            << r.offset << "+" << r.length;
    }
}

TEST(DisguisedMovieView, RefusesAnEmptyDisguiseAndFilesTooShortForIt) {
    std::string error;
    // With a disguise of 100 bytes, 199 bytes are refused and the 200 further down are accepted:
    // the file must be at least twice as long as the disguise.
    EXPECT_FALSE(platform::DisguisedMovieView::Create(
        std::make_unique<platform::MemoryMovieSource>(std::vector<uint8_t>(199)), 100, error));
    EXPECT_NE(error.find("shorter"), std::string::npos);
    EXPECT_FALSE(platform::DisguisedMovieView::Create(
        std::make_unique<platform::MemoryMovieSource>(std::vector<uint8_t>(500)), 0, error));
    EXPECT_TRUE(platform::DisguisedMovieView::Create(
        std::make_unique<platform::MemoryMovieSource>(std::vector<uint8_t>(200)), 100, error));
}

TEST_F(StreamFixture, RedBeforeOneSecondAndBlueAfterInEveryLayout) {
    MovieStream stream;
    ASSERT_TRUE(Open(stream));
    EXPECT_EQ(stream.Width(), kW);
    EXPECT_EQ(stream.Height(), kH);
    // The container's duration need not be exactly two seconds, so a tenth of a second is allowed
    // either way.
    EXPECT_NEAR(static_cast<double>(stream.GetDuration()), 2.0 * kSecond, 0.1 * kSecond);
    EXPECT_EQ(stream.GetTime(), 0);  // not started
    stream.Play();
    bool fresh = false;
    EXPECT_TRUE(IsRed(CentreColour(stream, &fresh)));
    EXPECT_TRUE(fresh);
    CentreColour(stream, &fresh);
    EXPECT_FALSE(fresh);  // the same picture is not handed out twice
    clock_.Advance(500);
    EXPECT_TRUE(IsRed(CentreColour(stream)));
    EXPECT_EQ(stream.GetTime(), 5000000);
    // 500 + 700 = 1200 ms, past the change of colour at one second.
    clock_.Advance(700);
    EXPECT_TRUE(IsBlue(CentreColour(stream)));

    // The 16-bit and 24-bit layouts carry the same colours.
    const struct {
        platform::MoviePixelLayout layout;
        // The masks keep the top three bits of a channel, enough to tell full from empty despite
        // coding losses. In k555 red occupies bits 10 to 14, so its top three are 0x7000; in k565
        // it occupies bits 11 to 15, giving 0xE000.
        uint32_t red_mask;  // the top bits of red and of blue
        uint32_t blue_mask;
    } layouts[] = {{platform::MoviePixelLayout::k555, 0x7000, 0x001C},
                   {platform::MoviePixelLayout::k565, 0xE000, 0x001C},
                   {platform::MoviePixelLayout::k888, 0xE00000, 0x0000E0}};
    for (const auto& l : layouts) {
        MovieStream other;
        ASSERT_TRUE(Open(other, nullptr, l.layout));
        other.Play();
        const int bpp = platform::MovieBytesPerPixel(l.layout);
        std::vector<uint8_t> px(static_cast<size_t>(kW * kH * bpp));
        auto centre = [&] {
            // Must start at zero, because the copy fills just two or three of the four bytes.
            uint32_t p = 0;
            std::memcpy(&p, px.data() + (kH / 2 * kW + kW / 2) * bpp, static_cast<size_t>(bpp));
            return p;
        };
        ASSERT_TRUE(other.TakeFrame(px.data(), kW * bpp));
        EXPECT_EQ(centre() & l.red_mask, l.red_mask) << bpp;
        EXPECT_EQ(centre() & l.blue_mask, 0u) << bpp;
        clock_.Advance(1200);
        ASSERT_TRUE(other.TakeFrame(px.data(), kW * bpp));
        EXPECT_EQ(centre() & l.blue_mask, l.blue_mask) << bpp;
        EXPECT_EQ(centre() & l.red_mask, 0u) << bpp;
        // Winds the clock back for the next layout. As an unsigned value -1200 is 4294966096, and
        // adding that in 32-bit arithmetic subtracts 1200.
        clock_.Advance(static_cast<uint32_t>(-1200));
    }
}

TEST_F(StreamFixture, FramesHandedOverWithoutACopyAreTheFramesTakeFrameCopies) {
    MovieStream copied;
    MovieStream handed;
    ASSERT_TRUE(Open(copied));
    ASSERT_TRUE(Open(handed));
    const size_t size = handed.FrameBytes();
    // The buffer holds two rows more than the picture. They come after the pixels and are checked
    // below to be zero.
    ASSERT_EQ(size, size_t{kW} * 4 * (kH + 2));
    copied.Play();
    handed.Play();
    // The caller's own memory goes in first, as a surface's would; what comes out goes back.
    auto own = std::make_unique<uint8_t[]>(size);
    int frames = 0;
    // 70 steps of 33 ms make 2310 ms, enough for the whole movie; the bound ends the loop should
    // the time stop moving.
    for (int step = 0; step < 70 && handed.GetTime() < handed.GetDuration(); ++step) {
        const bool got = copied.TakeFrame(pixels_.data(), kW * 4);
        std::unique_ptr<uint8_t[]> frame = handed.TakeFrameBytes();
        // Both streams read the same clock, so at each step they must agree on whether a new frame
        // is due.
        ASSERT_EQ(got, frame != nullptr) << step;
        if (frame) {
            ++frames;
            EXPECT_EQ(std::memcmp(frame.get(), pixels_.data(), pixels_.size()), 0) << step;
            const uint8_t* spare = frame.get() + pixels_.size();
            EXPECT_TRUE(std::all_of(spare, spare + kW * 4 * 2, [](uint8_t b) { return b == 0; }))
                << "spare rows at " << step;
            // Ownership goes round in a circle: the stream gets the caller's spare buffer, and the
            // frame just received becomes the next spare. The order matters, since own has to be
            // handed over before it is overwritten.
            handed.ReturnFrameBytes(std::move(own), size);
            own = std::move(frame);
        }
        clock_.Advance(33);
    }
    EXPECT_GT(frames, 50);
    // Memory of the wrong size is dropped, and the pool still fills with frames.
    handed.ReturnFrameBytes(std::make_unique<uint8_t[]>(size / 2), size / 2);
    // After the seek a frame must come out again even though a buffer of half the size was just
    // returned.
    handed.Seek(0);
    auto red = handed.TakeFrameBytes();
    ASSERT_NE(red, nullptr);
    uint32_t p;
    std::memcpy(&p, red.get() + (kH / 2 * kW + kW / 2) * 4, 4);
    EXPECT_TRUE(IsRed(p & 0xFFFFFF));
}

TEST_F(StreamFixture, PauseFreezesTheTimeAndResumeGoesOn) {
    MovieStream stream;
    ASSERT_TRUE(Open(stream));
    stream.Play();
    clock_.Advance(300);
    stream.Pause();
    const int64_t at = stream.GetTime();
    EXPECT_EQ(at, 3000000);
    clock_.Advance(5000);
    EXPECT_EQ(stream.GetTime(), at);
    EXPECT_TRUE(IsRed(CentreColour(stream)));
    stream.Resume();
    clock_.Advance(800);
    // 3000000 + 8000000 is 1.1 seconds, in the blue half. The 5000 ms that passed during the pause
    // are not counted.
    EXPECT_EQ(stream.GetTime(), at + 8000000);
    EXPECT_TRUE(IsBlue(CentreColour(stream)));
}

TEST_F(StreamFixture, TheTimeReachesTheDurationAtTheEndAndASeekToZeroShowsRedAgain) {
    MovieStream stream;
    ASSERT_TRUE(Open(stream));
    stream.Play();
    // Frame by frame, as the window thread asks, to the end of the file.
    for (int frame = 0; frame < 90 && stream.GetTime() < stream.GetDuration(); ++frame) {
        CentreColour(stream);
        clock_.Advance(33);
    }
    // The loop can cover 90 * 33 = 2970 ms, longer than the movie, so the equality also shows that
    // time stops at the duration and does not run past it.
    EXPECT_EQ(stream.GetTime(), stream.GetDuration());
    EXPECT_TRUE(IsBlue(CentreColour(stream)));
    stream.Seek(0);
    EXPECT_LT(stream.GetTime(), stream.GetDuration());
    EXPECT_TRUE(IsRed(CentreColour(stream)));
    // A seek to the duration ends the movie at once, as a skip does.
    stream.Seek(stream.GetDuration());
    EXPECT_EQ(stream.GetTime(), stream.GetDuration());
}

TEST_F(StreamFixture, SoundIsHeardAndSilentAtMinus10000) {
    for (const int volume : {0, -10000}) {
        HandSink sink;
        MovieStream stream;
        // Set before Open on purpose: the volume has to carry over to the movie opened afterwards.
        stream.SetVolume(volume);
        ASSERT_TRUE(Open(stream, &sink));
        ASSERT_NE(sink.feed_, nullptr);
        // The manual clock is not advanced in this test; the pulls below are what moves the time.
        stream.Play();
        double energy = 0;
        for (int block = 0; block < 20; ++block) {
            CentreColour(stream);  // decodes up to the time the sound has reached
            // 2205 frames are 50 ms at 44100 frames per second.
            for (const int16_t s : sink.Pull(2205)) {
                energy += static_cast<double>(s) * s;
            }
        }
        // Root mean square over 20 * 2205 * 2 = 88200 samples, the 2 being the stereo channels.
        const double rms = std::sqrt(energy / (20 * 2205 * 2));
        // The sound played is the clock: twenty pulls of 50 ms are one second.
        EXPECT_EQ(stream.GetTime(), kSecond) << volume;
        if (volume == 0) {
            EXPECT_GT(rms, 1000.0);
        } else {
            // Exact zero: at -10000 the sound must be truly silent, not just very quiet.
            EXPECT_EQ(rms, 0.0);
        }
        stream.Close();
        EXPECT_EQ(sink.feed_, nullptr);
    }
}

TEST_F(StreamFixture, DamagedBytesEndTheMovieWithAReasonAndGarbageIsRefused) {
    MovieStream stream;
    MovieStream::Options options;
    options.decoder_thread = false;
    // The bytes are no movie at all, so Open itself fails. The same stream object is then opened
    // again below, which a failed attempt must not prevent.
    EXPECT_FALSE(stream.Open(
        std::make_unique<platform::MemoryMovieSource>(std::vector<uint8_t>(4096, 0x5A)), options));
    EXPECT_FALSE(stream.Error().empty());

    // The first half of the file only: the movie ends early, at its claimed duration.
    std::vector<uint8_t> half(MovieFixture::RedBlue().begin(),
                              MovieFixture::RedBlue().begin() + MovieFixture::RedBlue().size() / 2);
    ASSERT_TRUE(stream.Open(std::make_unique<platform::MemoryMovieSource>(half), options));
    stream.Play();
    for (int frame = 0; frame < 90 && stream.GetTime() < stream.GetDuration(); ++frame) {
        // Taking frames is what drives decoding here, so without this call the stream would not
        // come upon the cut in the file.
        CentreColour(stream);
        clock_.Advance(33);
    }
    EXPECT_EQ(stream.GetTime(), stream.GetDuration());
}

TEST_F(StreamFixture, TheDecoderThreadFillsThePoolWithoutTheWindowThreadWaiting) {
    MovieStream stream;
    // decoder_thread keeps its default here, unlike in the other tests of this fixture.
    MovieStream::Options options;
    ASSERT_TRUE(stream.Open(std::make_unique<platform::MemoryMovieSource>(MovieFixture::RedBlue()),
                            options));
    stream.Play();
    // TakeFrame never blocks: it answers false until the decoder has the first picture.
    bool got = false;
    // A bounded spin, so a decoder that delivers nothing fails the assertion instead of hanging.
    // Yielding gives its thread a chance to run.
    for (int spin = 0; spin < 10000000 && !got; ++spin) {
        got = stream.TakeFrame(pixels_.data(), kW * 4);
        if (!got) {
            std::this_thread::yield();
        }
    }
    ASSERT_TRUE(got);
    uint32_t p;
    std::memcpy(&p, pixels_.data() + (kH / 2 * kW + kW / 2) * 4, 4);
    EXPECT_TRUE(IsRed(p & 0xFFFFFF));
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
}

TEST_F(StreamFixture, TheMixerSinkFeedsTheMovieSoundIntoAQueueVoice) {
    platform::AudioMixer mixer;
    // Declared after the mixer and before the stream, so the stream is destroyed first, then the
    // sink, then the mixer it refers to.
    platform::MixerMovieSink sink(mixer);
    MovieStream stream;
    ASSERT_TRUE(Open(stream, &sink));
    ASSERT_NE(sink.Voice(), nullptr);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    stream.Play();
    CentreColour(stream);  // decodes a quarter of a second of sound
    // The feeder thread queues the sound ahead of the mixer (silence from before Play first);
    // the test waits for each block by spinning.
    double loudest = 0;
    std::vector<int16_t> out(2048 * 2);
    for (int block = 0; block < 8; ++block) {
        // 2048 frames of two 16-bit samples are 8192 bytes, exactly what the Render below
        // consumes. Rendering earlier could mix in silence because the feeder had not caught up.
        for (int spin = 0; spin < 100000000 && sink.Voice()->QueuedBytes() < 2048 * 4; ++spin) {
            std::this_thread::yield();
        }
        mixer.Render(out.data(), 2048);
        double energy = 0;
        for (const int16_t s : out) {
            energy += static_cast<double>(s) * s;
        }
        // Keeps the loudest block instead of an average, as the first blocks may hold nothing but
        // the silence from before Play.
        loudest = std::max(loudest, std::sqrt(energy / static_cast<double>(out.size())));
    }
    EXPECT_GT(loudest, 1000.0);
    stream.Close();
    // Closing the stream must also take the voice out of the mixer, or it would linger there
    // without a feed.
    EXPECT_EQ(sink.Voice(), nullptr);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

}  // namespace
