/*
 * Plays a movie by decoding ahead of a clock. Pump takes one decoder step at a time and queues
 * pictures in `ready` and sound in `sound`, on its own thread or on the caller of TakeFrameBytes.
 * The window thread takes the picture due at GetTime and returns its buffer, which makes room for
 * another. RenderAudio drains the sound, and the frames it renders are the movie's time when there
 * is sound. A seek raises `generation`, so that a step begun before it is discarded. Where both
 * locks are held, `mutex` is taken before `audio_mutex`.
 */
#include "platform/movie_stream.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/movies/movie_module.h"

namespace platform {

namespace {

using movies::MovieDecoder;

// Pictures decoded ahead of the one on screen: enough to ride over a slow frame, few enough
// that a 1024 x 768 movie holds 12 MB.
constexpr size_t kPoolFrames = 4;
// Sound decoded ahead, in frames of 44100 Hz: two seconds.
constexpr size_t kAudioAhead = MovieAudioFeed::kRate * 2;
// Sound that falls this far behind the movie's time is dropped instead of played late.
constexpr int64_t kAudioLateLimit = 1000000;
// Movie times count units of 100 ns, so kAudioLateLimit above is a tenth of a second.
constexpr int64_t kUnitsPerMs = 10000;
constexpr int64_t kUnitsPerSecond = 10000000;

// A picture has one owner at a time: `spare`, `ready`, or the Pump step filling it. When it is
// shown, only its pixel buffer leaves the stream.
struct Picture {
    std::unique_ptr<uint8_t[]> pixels;  // MovieStream::FrameBytes() bytes
    int64_t time = 0;
};

struct SoundChunk {
    std::vector<int16_t> samples;  // interleaved stereo
    size_t read = 0;               // samples already played
    int64_t time = 0;              // of the first sample
};

std::atomic<bool> g_decoder_thread{true};

}  // namespace

void SetMovieDecoderThread(bool on) {
    g_decoder_thread = on;
}

bool MovieDecoderThread() {
    return g_decoder_thread;
}

int MovieBytesPerPixel(MoviePixelLayout layout) {
    switch (layout) {
        case MoviePixelLayout::k555:
        case MoviePixelLayout::k565:
            return 2;
        case MoviePixelLayout::k888:
            return 3;
        case MoviePixelLayout::k8888:
            break;
    }
    return 4;
}

struct MovieStream::State {
    Options options;
    std::unique_ptr<MovieDecoder> decoder;
    int width = 0;
    int height = 0;
    int pitch = 0;
    size_t frame_bytes = 0;    // pitch x (height + 2): the rows and two spare rows of zeros
    bool audio_clock = false;  // the sound played is the movie's time
    std::atomic<int> volume{0};
    std::atomic<float> gain{1.0f};

    // ---- window thread only
    int64_t clock_base = 0;  // the time at clock_start_ms, while running
    uint32_t clock_start_ms = 0;
    bool running = false;  // played and not paused
    bool paused = false;
    bool at_end = false;      // sought to or past the duration
    // -1 stands for none, which lets a picture at time 0 count as new.
    int64_t shown_time = -1;  // of the last picture handed out
    int64_t duration = 0;

    // ---- decoder state, under `mutex`
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::unique_ptr<Picture>> spare;
    std::deque<std::unique_ptr<Picture>> ready;  // in time order
    bool stop = false;
    bool seek_pending = false;
    int64_t seek_target = 0;
    uint64_t generation = 0;  // grows with each seek; older pictures are dropped
    bool ended = false;       // everything decoded
    bool failed = false;
    std::string error;
    // The latest end of a decoded picture, which becomes the duration of a movie that gave none.
    int64_t last_decoded_end = 0;
    std::thread thread;

    // ---- sound, under `audio_mutex` (a leaf: nothing else is locked while it is held)
    std::mutex audio_mutex;
    std::deque<SoundChunk> sound;
    size_t sound_frames = 0;  // frames queued in `sound`
    int64_t audio_base = 0;   // the time at which `played` was 0
    uint64_t played = 0;      // frames rendered since audio_base, silence included
    bool audio_running = false;

    enum class Pumped { kMore, kIdle };

    int64_t AudioClock() {
        std::lock_guard lock(audio_mutex);
        // Worked out from the whole count each time, so rounding does not add up. With audio_base
        // 0, 22050 frames played give 5000000 units, half a second.
        return audio_base + static_cast<int64_t>(played * kUnitsPerSecond / kRate);
    }

    int64_t ClockTime() {
        if (audio_clock) {
            return AudioClock();
        }
        if (!running) {
            return clock_base;
        }
        // Unsigned subtraction gives the right span even when the millisecond counter has wrapped
        // past zero in between.
        const uint32_t elapsed = ProcessClock().NowMs() - clock_start_ms;
        return clock_base + static_cast<int64_t>(elapsed) * kUnitsPerMs;
    }

    void RestartClock(int64_t time) {
        clock_base = time;
        clock_start_ms = ProcessClock().NowMs();
        // The queue is emptied and the count restarted under one lock, so the mixer cannot play
        // old sound against the new base.
        std::lock_guard lock(audio_mutex);
        sound.clear();
        sound_frames = 0;
        audio_base = time;
        played = 0;
    }

    void SetRunning(bool run) {
        if (!audio_clock) {
            // The time so far is folded into the base before `running` changes, because ClockTime
            // reads that flag. Pausing 3 s after a start at 0 makes the base 30000000, where the
            // time then stands. With sound there is nothing to fold: `played` stops growing once
            // audio_running is off.
            clock_base = ClockTime();
            clock_start_ms = ProcessClock().NowMs();
        }
        running = run;
        std::lock_guard lock(audio_mutex);
        audio_running = run;
    }

    size_t SoundQueued() {
        std::lock_guard lock(audio_mutex);
        return sound_frames;
    }
    bool AudioRoom() { return SoundQueued() < kAudioAhead; }

    // One step of the decoder, on the decoder's thread (or the window thread without one).
    Pumped Pump() {
        uint64_t gen = 0;
        bool video_room = false;
        {
            std::lock_guard lock(mutex);
            if (seek_pending) {
                seek_pending = false;
                for (auto& p : ready) {
                    spare.push_back(std::move(p));
                }
                ready.clear();
                const int64_t target = seek_target;
                gen = generation;
                // The lock is let go while the decoder seeks, so the window thread need not wait
                // for it, and taken again because the guard unlocks it on leaving.
                mutex.unlock();
                const bool ok = decoder->Seek(target);
                mutex.lock();
                // If another seek arrived meanwhile, this one's failure no longer matters and the
                // next turn serves the newer target.
                if (!ok && gen == generation) {
                    failed = ended = true;
                    error = decoder->Error();
                }
                return Pumped::kMore;
            }
            if (ended || stop) {
                return Pumped::kIdle;
            }
            gen = generation;
            // This answer still holds after the lock is released: Pump alone takes from `spare`,
            // and the other threads only add to it.
            video_room = !spare.empty();
        }
        const MovieDecoder::Step step = decoder->Next(video_room, AudioRoom());
        switch (step) {
            case MovieDecoder::Step::kVideo: {
                std::unique_ptr<Picture> picture;
                {
                    std::lock_guard lock(mutex);
                    picture = std::move(spare.back());
                    spare.pop_back();
                }
                // Converted without the lock, as the picture is in neither queue and belongs to
                // this step alone.
                decoder->ConvertVideo(picture->pixels.get(), pitch);
                picture->time = decoder->VideoTime();
                std::lock_guard lock(mutex);
                last_decoded_end =
                    std::max(last_decoded_end, picture->time + decoder->FrameInterval());
                // After a seek the decoder may start early, so pictures that end at or before the
                // target go back unused. With a target of 1000000 and an interval of 400000, one
                // at 600000 is dropped and one at 700000 is kept, as it is still on screen at the
                // target.
                if (gen == generation && picture->time + decoder->FrameInterval() > seek_target) {
                    auto at = std::upper_bound(
                        ready.begin(), ready.end(), picture->time,
                        [](int64_t t, const std::unique_ptr<Picture>& p) { return t < p->time; });
                    ready.insert(at, std::move(picture));
                } else {
                    spare.push_back(std::move(picture));
                }
                return Pumped::kMore;
            }
            case MovieDecoder::Step::kAudio: {
                SoundChunk chunk;
                chunk.time = decoder->AudioTime();
                const int16_t* s = decoder->AudioSamples();
                chunk.samples.assign(s, s + decoder->AudioFrames() * kChannels);
                // `mutex` stays held from the generation check through the push. Seek raises the
                // generation under it before clearing the sound, so an old chunk is either refused
                // here or queued in time to be cleared.
                std::lock_guard lock(mutex);
                if (gen != generation) {
                    return Pumped::kMore;
                }
                std::lock_guard sound_lock(audio_mutex);
                sound_frames += decoder->AudioFrames();
                sound.push_back(std::move(chunk));
                return Pumped::kMore;
            }
            case MovieDecoder::Step::kProgress:
                return Pumped::kMore;
            case MovieDecoder::Step::kBlocked:
                return Pumped::kIdle;
            case MovieDecoder::Step::kEnded:
            case MovieDecoder::Step::kFailed: {
                std::lock_guard lock(mutex);
                // An end or failure met before a newer seek says nothing about the new position
                // and must not stop decoding there.
                if (gen == generation) {
                    ended = true;
                    if (step == MovieDecoder::Step::kFailed) {
                        failed = true;
                        error = decoder->Error();
                    }
                }
                return Pumped::kIdle;
            }
        }
        return Pumped::kIdle;
    }

    void DecoderThread() {
        for (;;) {
            if (Pump() == Pumped::kMore) {
                continue;
            }
            std::unique_lock lock(mutex);
            // Checked before waiting, since the close may have signalled while Pump was busy and
            // nobody was waiting. A seek or returned picture signalled in that gap is picked up
            // when the 10 ms run out.
            if (stop) {
                return;
            }
            // Woken by a picture handed back, a seek or the close; sound drained by the mixer
            // is noticed at the next turn, as the mixer never takes this lock.
            wake.wait_for(lock, std::chrono::milliseconds(10));
            if (stop) {
                return;
            }
        }
    }

    // Without a decoder thread: decodes on the caller until a picture later than `now` waits
    // and, with sound, a quarter of a second of sound.
    void PumpUntil(int64_t now) {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                DropPassed(now);
                // A pending seek keeps the loop going, because the pictures in `ready` then belong
                // to the old position. The block ends before Pump is called, as Pump locks `mutex`
                // itself.
                if (!seek_pending && (ended || (!ready.empty() && ready.back()->time > now))) {
                    if (!audio_clock || SoundQueued() >= kAudioAhead / 8) {
                        return;
                    }
                }
            }
            if (Pump() == Pumped::kIdle) {
                return;
            }
        }
    }

    // Hands back every ready picture that a later due picture replaces. Under `mutex`.
    void DropPassed(int64_t now) {
        // The last due picture stays at the front even when it is late. With pictures at 0, 40 and
        // 80 ms and `now` at 50 ms, the first goes back and the one at 40 ms remains.
        while (ready.size() >= 2 && ready[1]->time <= now) {
            spare.push_back(std::move(ready.front()));
            ready.pop_front();
        }
    }

    bool Drained() {
        // The decoder finishes ahead of the screen, so `ended` alone does not mean played out: the
        // last pictures must have been taken too.
        std::lock_guard lock(mutex);
        return ended && ready.empty() && !seek_pending;
    }
};

MovieStream::MovieStream() = default;

MovieStream::~MovieStream() {
    Close();
}

bool MovieStream::IsOpen() const {
    return state_ != nullptr;
}

bool MovieStream::Open(std::unique_ptr<MovieSource> source, const Options& options) {
    Close();
    // Built aside and moved into state_ only once everything has succeeded, so a failed Open
    // leaves the stream closed with the reason in last_error_.
    auto state = std::make_unique<State>();
    state->options = options;
    if (!source) {
        last_error_ = "no movie";
        return false;
    }
    state->decoder = movies::CreateMovieDecoder(last_error_);
    if (!state->decoder) {
        return false;
    }
    if (!state->decoder->Open(std::move(source), options.layout, options.audio != nullptr)) {
        last_error_ = state->decoder->Error();
        return false;
    }
    State& s = *state;
    s.width = s.decoder->Width();
    s.height = s.decoder->Height();
    s.pitch = s.width * MovieBytesPerPixel(options.layout);
    s.frame_bytes = static_cast<size_t>(s.pitch) * (static_cast<size_t>(s.height) + 2);
    // A movie of unknown length gets the largest time, so that no seek or clamp cuts it short;
    // GetTime puts in the real end once it has played out.
    s.duration =
        s.decoder->Duration() > 0 ? s.decoder->Duration() : std::numeric_limits<int64_t>::max();
    // The decoder must report no sound when it was opened without, because options.audio is then
    // null and is used below wherever audio_clock is set.
    s.audio_clock = s.decoder->HasAudio();
    for (size_t i = 0; i < kPoolFrames; ++i) {
        auto picture = std::make_unique<Picture>();
        // The trailing () zeroes the buffer, and with it the two spare rows. A 640 x 480 movie of
        // 2 bytes a pixel has a pitch of 1280 and buffers of 1280 x 482 = 616960 bytes.
        picture->pixels.reset(new uint8_t[s.frame_bytes]());
        s.spare.push_back(std::move(picture));
    }
    s.clock_start_ms = ProcessClock().NowMs();
    state_ = std::move(state);
    last_error_.clear();
    SetVolume(pending_volume_);
    if (options.decoder_thread) {
        // `s` stays valid although the pointer was moved: the State itself keeps its address until
        // Close, which joins the thread before freeing it.
        state_->thread = std::thread([&s] { s.DecoderThread(); });
    }
    if (state_->audio_clock) {
        options.audio->Connect(this);
    }
    return true;
}

void MovieStream::Close() {
    if (!state_) {
        return;
    }
    // The order matters: the sound feed is detached first, then the decoder thread is told to stop
    // and joined, and only then is the state they both use freed.
    if (state_->audio_clock) {
        state_->options.audio->Disconnect();
    }
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
    state_.reset();
}

int MovieStream::Width() const {
    return state_ ? state_->width : 0;
}

int MovieStream::Height() const {
    return state_ ? state_->height : 0;
}

void MovieStream::Play() {
    if (!state_) {
        return;
    }
    Seek(0);
    state_->paused = false;
    state_->SetRunning(true);
}

void MovieStream::Seek(int64_t time) {
    if (!state_) {
        return;
    }
    State& s = *state_;
    time = std::max<int64_t>(0, time);
    // A seek to the end or beyond never reaches the decoder. GetTime answers the duration until
    // the next seek, whatever the clock says.
    s.at_end = time >= s.duration;
    // Forgotten so that seeking back to the picture on screen hands it out again.
    s.shown_time = -1;
    if (!s.at_end) {
        // The generation moves first, so that no sound decoded before the seek is queued
        // after the clock has dropped the old sound.
        std::lock_guard lock(s.mutex);
        s.seek_pending = true;
        s.seek_target = time;
        s.ended = false;
        s.failed = false;
        ++s.generation;
    }
    s.RestartClock(std::min(time, s.duration));
    s.wake.notify_all();
}

void MovieStream::Pause() {
    if (state_ && !state_->paused) {
        state_->paused = true;
        state_->SetRunning(false);
    }
}

void MovieStream::Resume() {
    if (state_ && state_->paused) {
        state_->paused = false;
        state_->SetRunning(true);
    }
}

bool MovieStream::IsPaused() const {
    return state_ && state_->paused;
}

int64_t MovieStream::GetTime() {
    if (!state_) {
        return 0;
    }
    State& s = *state_;
    if (s.at_end) {
        return s.duration;
    }
    // A failure also sets `ended`, so a movie that breaks off reports its duration once the
    // pictures before the break are gone.
    if (s.Drained()) {
        // Played out: the time is the end even where the file claimed a longer duration.
        if (s.duration == std::numeric_limits<int64_t>::max()) {
            std::lock_guard lock(s.mutex);
            s.duration = s.last_decoded_end;
        }
        return s.duration;
    }
    return std::clamp<int64_t>(s.ClockTime(), 0, s.duration);
}

int64_t MovieStream::GetDuration() const {
    return state_ ? state_->duration : 0;
}

void MovieStream::SetVolume(int volume) {
    volume = std::clamp(volume, -10000, 0);
    if (state_) {
        state_->volume = volume;
        // The volume is in hundredths of a decibel: 0 gives a gain of 1, -2000 gives 0.1. The
        // lowest value is made exactly 0, where the formula would leave 0.00001.
        state_->gain =
            volume <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, volume / 2000.0));
    }
    // Kept outside the state so that a volume set while closed applies to the next movie opened.
    pending_volume_ = volume;
}

int MovieStream::GetVolume() const {
    return pending_volume_;
}

bool MovieStream::TakeFrame(uint8_t* pixels, int pitch) {
    if (!state_ || pixels == nullptr) {
        return false;
    }
    std::unique_ptr<uint8_t[]> frame = TakeFrameBytes();
    if (!frame) {
        return false;
    }
    const State& s = *state_;
    const size_t row = static_cast<size_t>(s.pitch);
    if (pitch == s.pitch) {
        std::memcpy(pixels, frame.get(), row * static_cast<size_t>(s.height));
    } else {
        // Rows are cut to the narrower pitch; in a wider destination the bytes after each row are
        // left as they were.
        const size_t n = std::min<size_t>(row, static_cast<size_t>(std::max(pitch, 0)));
        for (int y = 0; y < s.height; ++y) {
            std::memcpy(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                        frame.get() + y * row, n);
        }
    }
    // Without this the pool would run out after kPoolFrames pictures and Pump would have no room
    // for video.
    ReturnFrameBytes(std::move(frame), s.frame_bytes);
    return true;
}

size_t MovieStream::FrameBytes() const {
    return state_ ? state_->frame_bytes : 0;
}

std::unique_ptr<uint8_t[]> MovieStream::TakeFrameBytes() {
    if (!state_) {
        return nullptr;
    }
    State& s = *state_;
    const int64_t now = GetTime();
    if (!s.options.decoder_thread) {
        s.PumpUntil(now);
    }
    std::unique_ptr<Picture> picture;
    {
        std::lock_guard lock(s.mutex);
        s.DropPassed(now);
        // Null means nothing new to show: no picture is waiting, the next one is not due yet, or
        // it has the time of the one already handed out.
        if (s.ready.empty() || s.ready.front()->time > now ||
            s.ready.front()->time == s.shown_time) {
            return nullptr;
        }
        picture = std::move(s.ready.front());
        s.ready.pop_front();
    }
    s.shown_time = picture->time;
    return std::move(picture->pixels);
}

void MovieStream::ReturnFrameBytes(std::unique_ptr<uint8_t[]> bytes, size_t size) {
    // A buffer of another size, such as one taken from an earlier movie, is freed here instead of
    // joining the pool.
    if (!state_ || !bytes || size != state_->frame_bytes) {
        return;
    }
    State& s = *state_;
    auto picture = std::make_unique<Picture>();
    picture->pixels = std::move(bytes);
    {
        std::lock_guard lock(s.mutex);
        s.spare.push_back(std::move(picture));
    }
    s.wake.notify_one();
}

bool MovieStream::HasFailed() const {
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    return state_->failed;
}

std::string MovieStream::Error() const {
    if (!state_) {
        return last_error_;
    }
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

size_t MovieStream::RenderAudio(int16_t* out, size_t frames) {
    std::fill(out, out + frames * kChannels, int16_t{0});
    if (!state_) {
        return frames;
    }
    State& s = *state_;
    const float gain = s.gain;
    std::lock_guard lock(s.audio_mutex);
    // While paused the caller gets silence and `played` stands still, which is what halts the
    // movie's time.
    if (!s.audio_running) {
        return frames;
    }
    const int64_t now = s.audio_base + static_cast<int64_t>(s.played * kUnitsPerSecond / kRate);
    while (!s.sound.empty()) {
        const SoundChunk& c = s.sound.front();
        const int64_t end =
            c.time + static_cast<int64_t>(c.samples.size() / kChannels) * kUnitsPerSecond / kRate;
        // Judged by the end of the whole chunk: at 5 s, one ending at 4.85 s is dropped and one
        // ending at 4.95 s is played.
        if (end >= now - kAudioLateLimit) {
            break;
        }
        s.sound_frames -= (c.samples.size() - c.read) / kChannels;
        s.sound.pop_front();
    }
    size_t done = 0;
    while (done < frames && !s.sound.empty()) {
        SoundChunk& c = s.sound.front();
        const size_t n = std::min((c.samples.size() - c.read) / kChannels, frames - done);
        for (size_t i = 0; i < n * kChannels; ++i) {
            const float v = static_cast<float>(c.samples[c.read + i]) * gain;
            out[done * kChannels + i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        }
        c.read += n * kChannels;
        done += n;
        // sound_frames must match what `sound` still holds, because the decoder is told there is
        // room for more by this count alone.
        s.sound_frames -= n;
        if (c.read >= c.samples.size()) {
            s.sound.pop_front();
        }
    }
    // Silence where the sound ran dry still counts as played, so the time never stalls.
    s.played += frames;
    return frames;
}

}  // namespace platform
