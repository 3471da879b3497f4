// The FFmpeg decoder: demuxing from a MovieSource through a custom input, decoding with
// libavcodec, converting pictures with libswscale and sound with libswresample.
#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

#include "platform/movies/module/ffmpeg_movie_module.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::movies {

namespace {

constexpr AVRational kTimeUnit = {1, 10000000};  // 100 ns
constexpr int kInputBufferSize = 64 * 1024;
// Packets read ahead of the decoders, all streams together.
constexpr size_t kQueuedBytesLimit = 16 * 1024 * 1024;

// Turns an FFmpeg error code into readable text; the zeroed array keeps the string terminated even
// if av_strerror writes nothing.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AVPixelFormat OutputFormat(MoviePixelLayout layout) {
    switch (layout) {
        case MoviePixelLayout::k555:
            return AV_PIX_FMT_RGB555LE;
        case MoviePixelLayout::k565:
            return AV_PIX_FMT_RGB565LE;
        case MoviePixelLayout::k888:
            return AV_PIX_FMT_BGR24;
        case MoviePixelLayout::k8888:
            break;
    }
    // k8888 leaves the switch and lands here, as would a value outside the enum, so the scaler is
    // given a valid format in either case. BGR0 in memory is blue, green, red, zero, which a
    // little-endian 32-bit read sees as 0x00RRGGBB.
    return AV_PIX_FMT_BGR0;
}

// The custom input: FFmpeg reads the source through it, never the file system.
struct Input {
    std::unique_ptr<MovieSource> source;
    // Offset of the next read. MovieSource::ReadAt takes an explicit offset, so the notion of a
    // current position that FFmpeg expects is kept here and moved only by ReadSource and
    // SeekSource.
    uint64_t position = 0;
};

// Read callback of the AVIOContext. A short read is fine, since FFmpeg asks again from the
// advanced position, but zero bytes must be answered as AVERROR_EOF because the callback may not
// return 0 for the end of a stream.
int ReadSource(void* opaque, uint8_t* buffer, int size) {
    auto& input = *static_cast<Input*>(opaque);
    const size_t n = input.source->ReadAt(input.position, buffer, static_cast<size_t>(size));
    if (n == 0) {
        return AVERROR_EOF;
    }
    input.position += n;
    return static_cast<int>(n);
}

// Seek callback of the AVIOContext; answers the new position or a negative error. A target past
// the end is accepted, and only a negative one is refused, with the position left as it was.
int64_t SeekSource(void* opaque, int64_t offset, int whence) {
    auto& input = *static_cast<Input*>(opaque);
    const auto size = static_cast<int64_t>(input.source->Size());
    int64_t target = 0;
    // AVSEEK_FORCE is a hint that may be combined with the mode, so it is masked off before the
    // mode is compared. AVSEEK_SIZE asks for the length only and must not move the position.
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<int64_t>(input.position) + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (target < 0) {
        return AVERROR(EINVAL);
    }
    input.position = static_cast<uint64_t>(target);
    return target;
}

// Packets read ahead wait in their stream's queue until its decoder takes them, so that a
// stream blocked on a full picture pool never keeps the other stream's packets from being read.
struct Codec {
    // Null when the stream is absent or could not be opened; the other methods test this pointer,
    // not the index, to learn whether the stream takes part.
    AVCodecContext* context = nullptr;
    int stream = -1;
    std::deque<AVPacket*> queue;
    // Set once the null packet that ends the input was sent. drained follows later, when the
    // decoder has given out its delayed frames and answers AVERROR_EOF. Seek clears both so that
    // decoding can start again.
    bool flush_sent = false;
    bool drained = false;

    void DropQueue() {
        for (AVPacket*& p : queue) {
            av_packet_free(&p);
        }
        queue.clear();
    }
};

// The FFmpeg state of one open movie.
struct Contexts {
    // FFmpeg keeps a raw pointer to this member as the callbacks' opaque value, so it must not
    // move while io exists. It stays put because Contexts is held on the heap by unique_ptr.
    Input input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    Codec video;
    Codec audio;
    AVPacket* packet = nullptr;
    // Sum of the sizes of the packets in both queues. It has to change with every push and pop,
    // and DropQueue leaves it alone, so Seek zeroes it itself.
    size_t queued_bytes = 0;
    bool input_ended = false;
    // One frame shared by both streams: after kVideo it holds the picture until ConvertVideo, and
    // the next receive overwrites it.
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPixelFormat output_format = AV_PIX_FMT_BGR0;
    std::vector<int16_t> samples;

    // The format context goes before io because it still refers to io while it closes, and with
    // custom input FFmpeg leaves io to its owner. The source outlives both, as members are
    // destroyed after this body runs.
    ~Contexts() {
        swr_free(&resampler);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        audio.DropQueue();
        video.DropQueue();
        avcodec_free_context(&audio.context);
        avcodec_free_context(&video.context);
        avformat_close_input(&format);
        if (io != nullptr) {
            // FFmpeg may have replaced the buffer allocated in Open with another one, so the
            // current one is freed through io. avio_context_free does not free it.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

class FfmpegMovieDecoder final : public MovieDecoder {
  public:
    bool Open(std::unique_ptr<MovieSource> source, MoviePixelLayout layout,
              bool with_audio) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool HasAudio() const override { return contexts_ && contexts_->audio.context != nullptr; }
    int64_t Duration() const override { return duration_; }
    int64_t FrameInterval() const override { return frame_interval_; }

    Step Next(bool video_room, bool audio_room) override;
    void ConvertVideo(uint8_t* pixels, int pitch) override;
    int64_t VideoTime() const override { return video_time_; }
    const int16_t* AudioSamples() const override { return contexts_->samples.data(); }
    size_t AudioFrames() const override { return audio_frames_; }
    int64_t AudioTime() const override { return audio_time_; }

    bool Seek(int64_t time) override;
    const std::string& Error() const override { return error_; }

  private:
    Step Fail(const std::string& what, int code);
    Step SkipDamaged(const std::string& what, int code);
    Step Receive(Codec& codec, bool is_video);
    Step Feed();
    int64_t ToTime(int64_t pts, int stream) const;

    std::unique_ptr<Contexts> contexts_;
    int width_ = 0;
    int height_ = 0;
    int64_t duration_ = 0;
    // Used when the file gives no average rate: 333333 units is about 30 pictures a second.
    int64_t frame_interval_ = 333333;
    int64_t origin_ = 0;  // the first picture's time in the file
    // Damaged packets or frames in a row that are passed over before the movie ends.
    static constexpr int kDamagedLimit = 32;
    // Shared by both streams. The 32nd damaged packet or frame in a row is still passed over and
    // the 33rd ends the movie; a packet accepted or a frame decoded sets the count back to 0.
    int damaged_in_a_row_ = 0;
    int64_t video_time_ = 0;
    int64_t audio_time_ = 0;
    size_t audio_frames_ = 0;
    std::string error_;
};

MovieDecoder::Step FfmpegMovieDecoder::SkipDamaged(const std::string& what, int code) {
    // A packet cut by a seek or a single bad frame is passed over; a stream that stays
    // damaged ends the movie.
    if (++damaged_in_a_row_ > kDamagedLimit) {
        return Fail(what, code);
    }
    return Step::kProgress;
}

// Records the reason and answers kFailed. A non-empty error_ also makes every later Next fail at
// once, so a failure is final until the decoder is replaced. Code 0 means there is no FFmpeg error
// text to append.
MovieDecoder::Step FfmpegMovieDecoder::Fail(const std::string& what, int code) {
    error_ = code != 0 ? what + ": " + ErrorText(code) : what;
    return Step::kFailed;
}

// Builds the chain from source to codecs. On any failure it returns at once and leaves what was
// built in contexts_, whose destructor copes with a partly filled state. Only the video stream is
// required; sound that is missing or cannot be opened just leaves HasAudio false.
bool FfmpegMovieDecoder::Open(std::unique_ptr<MovieSource> source, MoviePixelLayout layout,
                              bool with_audio) {
    // Failures come back as results and reach the game's own log; FFmpeg stays quiet.
    av_log_set_level(AV_LOG_QUIET);
    contexts_ = std::make_unique<Contexts>();
    Contexts& m = *contexts_;
    m.input.source = std::move(source);
    m.output_format = OutputFormat(layout);
    auto* buffer = static_cast<uint8_t*>(av_malloc(kInputBufferSize));
    m.io = buffer ? avio_alloc_context(buffer, kInputBufferSize, 0, &m.input, ReadSource, nullptr,
                                       SeekSource)
                  : nullptr;
    m.format = avformat_alloc_context();
    m.packet = av_packet_alloc();
    m.frame = av_frame_alloc();
    if (m.io == nullptr || m.format == nullptr || m.packet == nullptr || m.frame == nullptr) {
        // Without an io the buffer still belongs to this function; with one, ~Contexts frees it.
        // Freeing null does nothing.
        av_free(m.io == nullptr ? buffer : nullptr);
        Fail("out of memory", 0);
        return false;
    }
    m.format->pb = m.io;
    m.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // No file name is given because the bytes come through pb. On failure FFmpeg frees the format
    // context and sets the pointer to null, which Next and Seek check for.
    if (const int r = avformat_open_input(&m.format, nullptr, nullptr, nullptr); r < 0) {
        Fail("not a movie", r);
        return false;
    }
    if (const int r = avformat_find_stream_info(m.format, nullptr); r < 0) {
        Fail("no stream information", r);
        return false;
    }
    // Opens the stream FFmpeg rates best for the type. The index is stored only after the codec is
    // open, and a failure resets the context to null, so a half-open codec is never taken for a
    // usable one.
    auto open_codec = [&](AVMediaType type, Codec& codec) -> bool {
        const AVCodec* decoder = nullptr;
        const int index = av_find_best_stream(m.format, type, -1, -1, &decoder, 0);
        if (index < 0 || decoder == nullptr) {
            return false;
        }
        codec.context = avcodec_alloc_context3(decoder);
        if (codec.context == nullptr ||
            avcodec_parameters_to_context(codec.context, m.format->streams[index]->codecpar) < 0 ||
            avcodec_open2(codec.context, decoder, nullptr) < 0) {
            avcodec_free_context(&codec.context);
            return false;
        }
        codec.stream = index;
        return true;
    };
    if (!open_codec(AVMEDIA_TYPE_VIDEO, m.video)) {
        Fail("no video stream that can be decoded", 0);
        return false;
    }
    width_ = m.video.context->width;
    height_ = m.video.context->height;
    // Checked before anyone sizes frame memory from Width and Height; 8192 on a side is still
    // accepted.
    if (width_ <= 0 || height_ <= 0 || width_ > 8192 || height_ > 8192) {
        Fail("picture size out of range", 0);
        return false;
    }
    if (with_audio && open_codec(AVMEDIA_TYPE_AUDIO, m.audio)) {
        // Some files give only a channel count with no speaker order, which the resampler cannot
        // map. The usual layout for that count is put in its place, for example mono for 1 and
        // stereo for 2, with at least one channel assumed.
        AVChannelLayout in_layout{};
        if (av_channel_layout_copy(&in_layout, &m.audio.context->ch_layout) < 0 ||
            in_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_uninit(&in_layout);
            av_channel_layout_default(&in_layout,
                                      std::max(1, m.audio.context->ch_layout.nb_channels));
        }
        AVChannelLayout out_layout = AV_CHANNEL_LAYOUT_STEREO;
        const bool ok =
            swr_alloc_set_opts2(&m.resampler, &out_layout, AV_SAMPLE_FMT_S16, MovieAudioFeed::kRate,
                                &in_layout, m.audio.context->sample_fmt,
                                m.audio.context->sample_rate, 0, nullptr) >= 0 &&
            swr_init(m.resampler) >= 0;
        av_channel_layout_uninit(&in_layout);
        if (!ok) {
            // A movie whose sound cannot be converted still plays its pictures.
            swr_free(&m.resampler);
            // Clearing the context makes HasAudio false and takes the stream out of Next and Feed,
            // whose packets for it are then discarded.
            avcodec_free_context(&m.audio.context);
            m.audio.stream = -1;
        }
    }
    // The movie starts with its first picture, even where the sound starts a little earlier.
    const AVStream* video = m.format->streams[m.video.stream];
    if (video->start_time != AV_NOPTS_VALUE) {
        // ToTime subtracts this from each timestamp and Seek adds it back. A file whose first
        // picture is stamped 90000 in a 1/90000 time base gives 10000000, and that picture then
        // plays at time 0.
        origin_ = av_rescale_q(video->start_time, video->time_base, kTimeUnit);
    } else if (m.format->start_time != AV_NOPTS_VALUE) {
        origin_ = av_rescale_q(m.format->start_time, AV_TIME_BASE_Q, kTimeUnit);
    }
    if (m.format->duration > 0) {
        // The container counts in microseconds, so 60000000 becomes 600000000. An unknown duration
        // is not positive and leaves 0.
        duration_ = av_rescale_q(m.format->duration, AV_TIME_BASE_Q, kTimeUnit);
    }
    const AVRational rate = m.format->streams[m.video.stream]->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        // The inverse of the rate is the length of one picture: 25/1 becomes 1/25 s, or 400000.
        // The lower bound of 1 keeps extreme rates from rounding to a zero interval.
        frame_interval_ = std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), kTimeUnit));
    }
    return true;
}

// Converts a stream timestamp to movie time. Anything stamped before the first picture is clamped
// to 0, so sound that starts earlier never gets a negative time.
int64_t FfmpegMovieDecoder::ToTime(int64_t pts, int stream) const {
    const AVStream* s = contexts_->format->streams[stream];
    return std::max<int64_t>(0, av_rescale_q(pts, s->time_base, kTimeUnit) - origin_);
}

// Takes one decoded frame from a codec. kBlocked here means only that this codec needs more
// packets, and Next goes on to the other stream or to Feed; it is not yet the kBlocked the caller
// sees.
MovieDecoder::Step FfmpegMovieDecoder::Receive(Codec& codec, bool is_video) {
    Contexts& m = *contexts_;
    const int r = avcodec_receive_frame(codec.context, m.frame);
    if (r == AVERROR(EAGAIN)) {
        return Step::kBlocked;
    }
    if (r == AVERROR_EOF) {
        codec.drained = true;
        return Step::kProgress;
    }
    if (r < 0) {
        return SkipDamaged(is_video ? "picture cannot be decoded" : "sound cannot be decoded", r);
    }
    damaged_in_a_row_ = 0;
    const int64_t pts = m.frame->best_effort_timestamp;
    if (is_video) {
        // A picture without a timestamp is placed one interval after the one before it.
        video_time_ =
            pts == AV_NOPTS_VALUE ? video_time_ + frame_interval_ : ToTime(pts, codec.stream);
        // The frame is kept referenced for ConvertVideo, which must run before the next call to
        // Next. Sound, by contrast, is converted right here and its frame released.
        return Step::kVideo;
    }
    audio_time_ = pts == AV_NOPTS_VALUE ? audio_time_ : ToTime(pts, codec.stream);
    // An upper bound that also counts samples the resampler still holds from earlier calls. 1024
    // samples at 22050 Hz need room for at least 2048 stereo frames, or 4096 values in the vector;
    // the number really written comes from swr_convert.
    const int capacity = swr_get_out_samples(m.resampler, m.frame->nb_samples);
    if (capacity < 0) {
        av_frame_unref(m.frame);
        return Fail("sound cannot be converted", capacity);
    }
    m.samples.resize(static_cast<size_t>(capacity) * MovieAudioFeed::kChannels);
    auto* out = reinterpret_cast<uint8_t*>(m.samples.data());
    const int got =
        swr_convert(m.resampler, &out, capacity,
                    const_cast<const uint8_t**>(m.frame->extended_data), m.frame->nb_samples);
    av_frame_unref(m.frame);
    if (got < 0) {
        return Fail("sound cannot be converted", got);
    }
    audio_frames_ = static_cast<size_t>(got);
    return Step::kAudio;
}

// Moves the input on by one step. Each codec is first offered its oldest queued packet, and the
// file is read only when neither took anything, so the queues stay short while the decoders keep
// up.
MovieDecoder::Step FfmpegMovieDecoder::Feed() {
    Contexts& m = *contexts_;
    bool progressed = false;
    for (Codec* codec : {&m.video, &m.audio}) {
        if (codec->context == nullptr) {
            continue;
        }
        if (!codec->queue.empty()) {
            AVPacket* packet = codec->queue.front();
            const int r = avcodec_send_packet(codec->context, packet);
            if (r == AVERROR(EAGAIN)) {
                // The codec has output waiting to be received. The packet stays at the front of
                // the queue and is offered again later, as dropping it would lose data.
                continue;
            }
            m.queued_bytes -= static_cast<size_t>(packet->size);
            codec->queue.pop_front();
            av_packet_free(&packet);
            if (r < 0 && r != AVERROR_EOF) {
                const Step s = SkipDamaged(
                    codec == &m.video ? "picture data damaged" : "sound data damaged", r);
                if (s == Step::kFailed) {
                    return s;
                }
            } else {
                damaged_in_a_row_ = 0;
            }
            progressed = true;
        } else if (m.input_ended && !codec->flush_sent &&
                   avcodec_send_packet(codec->context, nullptr) != AVERROR(EAGAIN)) {
            codec->flush_sent = true;
            progressed = true;
        }
    }
    if (progressed) {
        return Step::kProgress;
    }
    // Reached when neither codec accepts data and reading more is impossible or over the limit, so
    // only room for output can help. The limit is checked before the read, so the last packet may
    // take the total past 16 MiB.
    if (m.input_ended || m.queued_bytes >= kQueuedBytesLimit) {
        return Step::kBlocked;
    }
    const int r = av_read_frame(m.format, m.packet);
    // A read error at the end of the bytes counts as the end, so a file cut short plays what it
    // has.
    if (r == AVERROR_EOF || (r < 0 && avio_feof(m.io))) {
        m.input_ended = true;
        return Step::kProgress;
    }
    if (r < 0) {
        return Fail("movie cannot be read", r);
    }
    Codec* codec = m.packet->stream_index == m.video.stream ? &m.video
                   : m.audio.context != nullptr && m.packet->stream_index == m.audio.stream
                       ? &m.audio
                       : nullptr;
    if (codec == nullptr) {
        // Packets of streams that are not played are dropped at once so that they do not count
        // towards the limit.
        av_packet_unref(m.packet);
        return Step::kProgress;
    }
    AVPacket* queued = av_packet_alloc();
    if (queued == nullptr) {
        av_packet_unref(m.packet);
        return Fail("out of memory", 0);
    }
    // Moves the data into the queued packet without copying and leaves m.packet empty for the next
    // read. The queue owns the packet from here until Feed or DropQueue frees it.
    av_packet_move_ref(queued, m.packet);
    m.queued_bytes += static_cast<size_t>(queued->size);
    codec->queue.push_back(queued);
    return Step::kProgress;
}

// Tries finished output before new input: video, then sound, then Feed. A stream without room is
// not received from, so its frames wait inside the codec while the other stream goes on.
MovieDecoder::Step FfmpegMovieDecoder::Next(bool video_room, bool audio_room) {
    if (!contexts_ || contexts_->format == nullptr || !error_.empty()) {
        return Step::kFailed;
    }
    Contexts& m = *contexts_;
    if (video_room && !m.video.drained) {
        const Step s = Receive(m.video, true);
        if (s != Step::kBlocked) {
            return s;
        }
    }
    if (m.audio.context != nullptr && audio_room && !m.audio.drained) {
        const Step s = Receive(m.audio, false);
        if (s != Step::kBlocked) {
            return s;
        }
    }
    // A stream counts as drained only after its last frame was taken, so while sound still waits
    // for room this is not reached.
    if (m.video.drained && (m.audio.context == nullptr || m.audio.drained)) {
        return Step::kEnded;
    }
    return Feed();
}

void FfmpegMovieDecoder::ConvertVideo(uint8_t* pixels, int pitch) {
    Contexts& m = *contexts_;
    AVFrame* f = m.frame;
    // The context is reused while the parameters stay the same and rebuilt when they change. A
    // movie that changes its picture size midway is therefore still scaled to the size reported at
    // Open.
    m.scaler = sws_getCachedContext(m.scaler, f->width, f->height,
                                    static_cast<AVPixelFormat>(f->format), width_, height_,
                                    m.output_format, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (m.scaler != nullptr) {
        // All output layouts are packed, so only the first plane is used.
        uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
        int pitches[4] = {pitch, 0, 0, 0};
        sws_scale(m.scaler, f->data, f->linesize, 0, f->height, planes, pitches);
    }
    av_frame_unref(f);
}

// Repositions the file and clears everything left from the old position. Decoding resumes at a key
// frame that may lie before the time asked for, so the first pictures can have earlier times.
bool FfmpegMovieDecoder::Seek(int64_t time) {
    Contexts& m = *contexts_;
    if (m.format == nullptr) {
        return false;
    }
    // Stream index -1 makes FFmpeg expect microseconds in file time, hence the origin is added:
    // time 10000000 with origin 500000 becomes 1050000.
    const int64_t target = av_rescale_q(time + origin_, kTimeUnit, AV_TIME_BASE_Q);
    int r = av_seek_frame(m.format, -1, target, AVSEEK_FLAG_BACKWARD);
    if (r < 0 && time == 0) {
        // Some streams refuse a time seek; the start of the bytes is the start of the movie.
        r = avformat_seek_file(m.format, -1, 0, 0, 0, AVSEEK_FLAG_BYTE);
    }
    m.input_ended = false;
    m.queued_bytes = 0;
    for (Codec* codec : {&m.video, &m.audio}) {
        codec->DropQueue();
        if (codec->context != nullptr) {
            // Drops the codec's reference pictures and delayed frames, and lets it accept packets
            // again after the end was signalled.
            avcodec_flush_buffers(codec->context);
            codec->flush_sent = false;
            codec->drained = false;
        }
    }
    if (m.resampler != nullptr) {
        // Initialising again discards samples buffered from before the seek, which would otherwise
        // be heard at the new position.
        swr_init(m.resampler);
    }
    if (r < 0) {
        Fail("movie cannot seek", r);
        return false;
    }
    return true;
}

MovieDecoder* CreateFfmpegMovieDecoder() {
    // Allocation failure gives null instead of an exception, and CreateMovieDecoder reports it.
    // The caller owns the result.
    return new (std::nothrow) FfmpegMovieDecoder;
}

}  // namespace

const MovieModuleEntry& FfmpegMovieModule() {
    // Static storage keeps the address valid for as long as the module is loaded, since callers
    // hold on to the pointer.
    static constexpr MovieModuleEntry entry{kMovieDecoderInterface, CreateFfmpegMovieDecoder};
    return entry;
}

}  // namespace platform::movies
