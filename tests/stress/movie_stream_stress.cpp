// The movie stream's threads at once: the decoder thread filling the pool, a mixer thread
// pulling the sound (or the mixer sink's feeder pushing it into a queue voice while an output
// thread mixes), and the window thread taking frames, seeking, pausing, changing the volume
// and closing while the others run.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "../support/movie_fixture.h"
#include "platform/audio_mixer.h"
#include "platform/clock.h"
#include "platform/mixer_movie_sink.h"
#include "platform/movie_stream.h"

namespace {

using testing_support::MovieFixture;

// A mixer voice on a thread of its own; Disconnect waits for a pull in flight.
class ThreadSink final : public platform::MovieAudioSink {
  public:
    ThreadSink()
        : thread_([this] {
              std::vector<int16_t> out(512 * 2);
              while (!stop_) {
                  {
                      std::lock_guard lock(mutex_);
                      if (feed_ != nullptr) {
                          feed_->RenderAudio(out.data(), 512);
                          ++pulls_;
                      }
                  }
                  std::this_thread::yield();
              }
          }) {}
    ~ThreadSink() override {
        stop_ = true;
        thread_.join();
    }
    void Connect(platform::MovieAudioFeed* feed) override {
        std::lock_guard lock(mutex_);
        feed_ = feed;
    }
    void Disconnect() override {
        std::lock_guard lock(mutex_);
        feed_ = nullptr;
    }
    std::atomic<int> pulls_{0};

  private:
    std::mutex mutex_;
    platform::MovieAudioFeed* feed_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(MovieStreamStress, WindowDecoderAndMixerThreadsTogether) {
    ASSERT_FALSE(MovieFixture::RedBlue().empty());
    platform::ManualClock clock(1000);
    platform::ScopedClock use_clock(clock);
    ThreadSink sink;
    platform::AudioMixer mixer;
    platform::MixerMovieSink mixer_sink(mixer);
    std::atomic<bool> output_stop{false};
    std::thread output([&] {
        std::vector<int16_t> out(256 * 2);
        while (!output_stop) {
            mixer.Render(out.data(), 256);
            std::this_thread::yield();
        }
    });
    std::vector<uint8_t> pixels(MovieFixture::kWidth * MovieFixture::kHeight * 4);
    int frames = 0;
    for (int round = 0; round < 20; ++round) {
        platform::MovieStream stream;
        platform::MovieStream::Options options;
        platform::MovieAudioSink* sinks[] = {&sink, nullptr, &mixer_sink};
        options.audio = sinks[round % 3];
        options.decoder_thread = true;
        ASSERT_TRUE(stream.Open(
            std::make_unique<platform::MemoryMovieSource>(MovieFixture::RedBlue()), options));
        stream.Play();
        // Frames are copied out and handed over in turn; handed-over memory goes back later.
        std::unique_ptr<uint8_t[]> held = std::make_unique<uint8_t[]>(stream.FrameBytes());
        for (int step = 0; step < 400; ++step) {
            clock.Advance(7);
            if (step % 2 == 0) {
                frames += stream.TakeFrame(pixels.data(), MovieFixture::kWidth * 4) ? 1 : 0;
            } else if (std::unique_ptr<uint8_t[]> frame = stream.TakeFrameBytes()) {
                ++frames;
                held[0] = frame[0];  // the window thread reads the handed-over picture
                stream.ReturnFrameBytes(std::move(held), stream.FrameBytes());
                held = std::move(frame);
            }
            switch (step % 97) {
                case 10:
                    stream.Pause();
                    break;
                case 20:
                    stream.Resume();
                    break;
                case 30:
                    stream.Seek(stream.GetDuration() / 3);
                    break;
                case 40:
                    stream.SetVolume(-step * 10);
                    break;
                case 50:
                    stream.Seek(0);
                    break;
                default:
                    break;
            }
            EXPECT_LE(stream.GetTime(), stream.GetDuration());
            std::this_thread::yield();
        }
        // Closed with the decoder and the mixer thread still busy.
    }
    output_stop = true;
    output.join();
    EXPECT_GT(frames, 0);
    EXPECT_GT(sink.pulls_.load(), 0);
}

}  // namespace
