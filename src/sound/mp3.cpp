/*
 * Serves a compressed file as a stream of PCM. OpenStream copies the file, opens the copy and
 * fills pcm_buffer_; CopyPcm takes bytes from the buffer's front, moves the rest down and has
 * Refill convert further chunks behind them. valid_bytes_ counts the PCM waiting in the buffer and
 * source_pos_ the source bytes already converted. The methods call one another while holding
 * lock_, so it must be a lock its holder can take again.
 */
#include "sound/mp3.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/engine_log.h"

namespace {

constexpr uint32_t kChunksInBuffer = 32;
constexpr uint32_t kMp3FramesPerChunk = 10;

}  // namespace

CMp3::~CMp3() {
    Close();
}

int CMp3::Open(const uint8_t* data, uint32_t size) {
    std::lock_guard guard(lock_);
    SRiffWave wave;
    switch (ReadRiffWave(data, size, &wave)) {
        case RiffResult::kNoFormat:
            return 4;
        case RiffResult::kNoData:
            return 5;
        case RiffResult::kWave: {
            const int result = OpenFormat(wave, wave.data, wave.data_size);
            if (result != 0) {
                return result;
            }
            // At least 1, because with a chunk of 0 bytes Refill would take nothing, see source
            // left and loop forever.
            chunk_bytes_ = std::max<uint32_t>(wave.format.block_align, 1);
            source_ptr_ = wave.data;
            source_length_ = wave.data_size;
            // From here pcm_size_ is the PCM of one chunk, no longer of the whole source as
            // OpenFormat left it; the buffer size and Refill's room check rely on that.
            pcm_size_ = PcmBytesFor(chunk_bytes_);
            return 0;
        }
        case RiffResult::kNotWave:
            break;
    }
    SMp3Header header;
    if (ParseMp3Header(data, size, &header) != kMp3Ok) {
        // The header parser's own codes are not passed on: null data gives 2, any other refusal 1.
        return data == nullptr ? 2 : 1;
    }
    source_ptr_ = data + header.first_frame;
    source_length_ = static_cast<uint32_t>(header.audio_bytes);
    const int result = OpenMp3(header, source_ptr_, source_length_);
    if (result != 0) {
        return result;
    }
    chunk_bytes_ = kMp3FramesPerChunk * header.frame_bytes;
    pcm_size_ = PcmBytesFor(chunk_bytes_);
    return 0;
}

int CMp3::OpenStream(const uint8_t* data, uint32_t size) {
    std::lock_guard guard(lock_);
    Close();
    if (data == nullptr) {
        return 1;
    }
    source_copy_.assign(data, data + size);
    // source_ptr_ now points into source_copy_, which must not change until Close.
    const int result = Open(source_copy_.data(), size);
    if (result != 0) {
        Close();
        return result;
    }
    // With 4170-byte chunks giving 46080 PCM bytes each, the buffer takes 1474560 bytes, a little
    // over 8 seconds. The compressed source is measured against that same number, so at 128 kbit/s
    // it must last about 92 seconds.
    const uint64_t buffer_size = uint64_t{kChunksInBuffer} * pcm_size_;
    // A source shorter than the buffer it would fill cannot stream.
    if (source_length_ < buffer_size) {
        Close();
        return 1;
    }
    // Beside the 32 chunks, room for the frames a chunk may give beyond its own (a frame begun
    // in the chunk before, a padded frame).
    slack_ = 2 * mp3_.samples_per_frame * pcm_format_.block_align;
    pcm_buffer_.assign(buffer_size + slack_, 0);
    valid_bytes_ = 0;
    source_pos_ = 0;
    Refill(0);
    return 0;
}

int CMp3::Refill(int loop) {
    std::lock_guard guard(lock_);
    if (pcm_buffer_.empty()) {
        return 1;
    }
    for (;;) {
        // A chunk is converted only if its PCM and the slack both fit, so 2 is the usual result of
        // a full buffer and not a failure. The 32nd chunk still fits exactly, the 33rd does not.
        if (uint64_t{valid_bytes_} + pcm_size_ + slack_ > pcm_buffer_.size()) {
            return 2;
        }
        const uint32_t take = std::min(chunk_bytes_, source_length_ - source_pos_);
        uint32_t produced = 0;
        if (take > 0) {
            scratch_.clear();
            const int result = ConvertChunk(source_ptr_ + source_pos_, take, scratch_, &produced);
            source_pos_ += take;
            // source_pos_ has already moved past the failed chunk, so the next refill goes on with
            // the one after it.
            if (result != 0 || produced == 0) {
                return 3;
            }
            produced = std::min<uint32_t>(produced,
                                          static_cast<uint32_t>(pcm_buffer_.size()) - valid_bytes_);
            std::memcpy(&pcm_buffer_[valid_bytes_], scratch_.data(), produced);
        }
        valid_bytes_ += produced;
        // A short chunk, an empty one, or a full one that ends exactly at the source's end falls
        // through to the end handling.
        if (take == chunk_bytes_ && source_pos_ < source_length_) {
            continue;
        }
        GetEngineLog().Write("Mp3Fileの終端に来てるもよう");
        if (loop) {
            // The next refill starts over; the decoder forgets the end of the file, so the
            // first frame does not continue the last one's bits.
            source_pos_ = 0;
            ResetDecoder();
        } else {
            // The silence is not counted in valid_bytes_, so CopyPcm can still tell that the data
            // has run out.
            std::fill(pcm_buffer_.begin() + valid_bytes_, pcm_buffer_.end(), 0);
        }
        return 0;
    }
}

int CMp3::CopyPcm(uint8_t* destination, uint32_t bytes, int loop) {
    std::lock_guard guard(lock_);
    if (pcm_buffer_.empty()) {
        return 1;
    }
    // A request larger than the buffered PCM is served in parts: hand out what is there, refill
    // the emptied buffer, repeat until the remainder fits.
    while (valid_bytes_ < bytes) {
        GetEngineLog().Printf(
            "CMp3::CopyPcmで有効なバッファサイズより大きいサイズを要求された ValidSize %d "
            "demandSize %d",
            static_cast<int>(valid_bytes_), static_cast<int>(bytes));
        std::memcpy(destination, pcm_buffer_.data(), valid_bytes_);
        destination += valid_bytes_;
        bytes -= valid_bytes_;
        valid_bytes_ = 0;
        Refill(loop);
        if (valid_bytes_ == 0) {
            std::memset(destination, 0, bytes);
            return 99;
        }
    }
    std::memcpy(destination, pcm_buffer_.data(), bytes);
    // memmove, because the two ranges overlap whenever more than half of the PCM stays behind.
    std::memmove(pcm_buffer_.data(), pcm_buffer_.data() + bytes, valid_bytes_ - bytes);
    valid_bytes_ -= bytes;
    return Refill(loop);
}

void CMp3::Rewind() {
    std::lock_guard guard(lock_);
    source_pos_ = 0;
    valid_bytes_ = 0;
    // Must come before the refill, or the first frame would be decoded as a continuation of the
    // last one.
    ResetDecoder();
    Refill(0);
}

int CMp3::Close() {
    std::lock_guard guard(lock_);
    // Either sign counts: Open alone leaves source_copy_ empty, and a failed OpenStream has a copy
    // without an open conversion.
    const bool was_open = IsOpen() || !source_copy_.empty();
    CloseStream();
    source_copy_.clear();
    source_copy_.shrink_to_fit();
    pcm_buffer_.clear();
    pcm_buffer_.shrink_to_fit();
    chunk_bytes_ = valid_bytes_ = source_length_ = source_pos_ = slack_ = 0;
    source_ptr_ = nullptr;
    return was_open ? 0 : 1;
}
