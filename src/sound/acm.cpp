/*
 * Turns compressed sound into 16-bit PCM along one of two paths, and a non-null mpg_ is what tells
 * them apart: libmpg123 for MPEG audio, codec_ for the WAVE codings. Opening records the source
 * pointer without copying, so the bytes must outlive the conversion. ConvertAll resets the decoder
 * and sends the whole source through ConvertChunk, which can also be fed piece by piece; the
 * pieces must then come in source order, because an MPEG frame may need bits from the frames
 * before it.
 */
#include "sound/acm.h"

#include <mpg123.h>

#include <algorithm>

namespace {

// No more PCM than this comes from one sound (about 50 minutes of 44100 Hz stereo).
constexpr uint64_t kMaxPcmBytes = 512u << 20;

// The static runs mpg123_init once, on the first MP3 open, and keeps the outcome: after a failure
// later MP3 opens are refused too.
bool InitMpg123() {
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

}  // namespace

CAcm::~CAcm() {
    CloseStream();
}

void CAcm::CloseStream() {
    if (mpg_ != nullptr) {
        mpg123_delete(mpg_);
        mpg_ = nullptr;
    }
    codec_ = CWaveCodec{};
    source_data_ = nullptr;
    source_size_ = 0;
    pcm_size_ = 0;
    converted_ = 0;
    open_ = false;
}

int CAcm::Open(const uint8_t* data, uint32_t size) {
    SMp3Header header;
    const int parsed = ParseMp3Header(data, size, &header);
    if (parsed != kMp3Ok) {
        return parsed;
    }
    return OpenMp3(header, data + header.first_frame, static_cast<uint32_t>(header.audio_bytes));
}

// The decoder is given the data from the first frame's header on (the header is part of the
// frame it decodes), and its output is held to the first frame's rate and channels.
int CAcm::OpenMp3(const SMp3Header& header, const uint8_t* data, uint32_t size) {
    CloseStream();
    if (!InitMpg123()) {
        return 1;
    }
    int error = MPG123_OK;
    mpg_ = mpg123_new(nullptr, &error);
    if (mpg_ == nullptr) {
        return 1;
    }
    mpg123_param(mpg_, MPG123_FLAGS, MPG123_QUIET, 0.0);
    // Empties the decoder's list of output formats, so that the one added next is the only one it
    // may deliver.
    mpg123_format_none(mpg_);
    if (mpg123_format(mpg_, static_cast<long>(header.sample_rate),
                      header.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(mpg_) != MPG123_OK) {
        CloseStream();
        return 1;
    }
    mp3_ = header;
    pcm_format_ = SWaveFormat::Pcm16(header.channels, header.sample_rate);
    source_data_ = data;
    source_size_ = size;
    open_ = true;
    // Needs mpg_, mp3_ and pcm_format_ set beforehand: the first selects the MPEG branch, the
    // others give the size of a decoded frame.
    pcm_size_ = PcmBytesFor(size);
    return 0;
}

int CAcm::OpenFormat(const SRiffWave& wave, const uint8_t* data, uint32_t size) {
    CloseStream();
    if (!codec_.Open(wave.format, wave.fmt, wave.fmt_size)) {
        return 1;
    }
    pcm_format_ = codec_.PcmFormat();
    source_data_ = data;
    source_size_ = size;
    open_ = true;
    pcm_size_ = PcmBytesFor(size);
    if (pcm_size_ == 0) {
        CloseStream();
        return 4;
    }
    return 0;
}

uint32_t CAcm::PcmBytesFor(uint32_t source_bytes) const {
    if (mpg_ == nullptr) {
        return codec_.PcmBytesFor(source_bytes);
    }
    // Frames of the first frame's length (a piece may give one or two more, which the stream's
    // buffer has room for).
    const uint64_t frames = std::max<uint64_t>(source_bytes / std::max(mp3_.frame_bytes, 1u), 1);
    // For 128 kbit/s, 44100 Hz stereo MPEG-1 layer III a frame is 417 bytes, so 4170 source bytes
    // count as 10 frames: 10 * 1152 * 4 = 46080 PCM bytes.
    const uint64_t bytes = frames * mp3_.samples_per_frame * pcm_format_.block_align;
    return static_cast<uint32_t>(std::min(bytes, kMaxPcmBytes));
}

void CAcm::ResetDecoder() {
    if (mpg_ != nullptr) {
        mpg123_open_feed(mpg_);
    }
}

int CAcm::ConvertChunk(const uint8_t* source, uint32_t length, std::vector<uint8_t>& out,
                       uint32_t* produced) {
    *produced = 0;
    if (!open_) {
        return 1;
    }
    if (mpg_ == nullptr) {
        *produced = codec_.Decode(source, length, out);
        return 0;
    }
    uint8_t block[16384];
    const unsigned char* in = source;
    size_t in_size = length;
    // The input is handed over once; the further rounds pass none and only drain finished PCM, up
    // to 16384 bytes each, until the decoder asks for more.
    for (;;) {
        size_t done = 0;
        const int result = mpg123_decode(mpg_, in, in_size, block, sizeof block, &done);
        in = nullptr;
        in_size = 0;
        // The cap counts what out already held, and it is tested before the block is appended.
        if (out.size() + done > kMaxPcmBytes) {
            return 3;
        }
        out.insert(out.end(), block, block + done);
        *produced += static_cast<uint32_t>(done);
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            return 0;
        }
        // MPG123_NEW_FORMAT only announces the stream's format. A real error after some PCM still
        // counts as success, so a damaged tail does not cost the sound before it.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            return *produced != 0 ? 0 : 3;
        }
    }
}

int CAcm::ConvertAll(std::vector<uint8_t>& out) {
    if (!open_) {
        return 1;
    }
    out.clear();
    out.reserve(std::min<uint64_t>(uint64_t{pcm_size_} + 4096, kMaxPcmBytes));
    uint32_t produced = 0;
    ResetDecoder();
    const int result = ConvertChunk(source_data_, source_size_, out, &produced);
    converted_ = produced;
    return result != 0 || produced == 0 ? 3 : 0;
}
