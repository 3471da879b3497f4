/*
 * Decodes Ogg Vorbis from memory by giving vorbisfile callbacks that treat data_ and position_ as
 * an open file. OpenAs checks the signature, closes the previous sound and lets OpenImage start
 * the decoder; ReadPcm then fills requests of any size, first from carry_, then from ov_read,
 * whose surplus goes back into carry_. The decoder holds a pointer to this object for its
 * callbacks, so the object must stay where it is while open. Locked methods call each other, so
 * lock_ must admit its holder again.
 */
#include "sound/ogg_vorbis.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/engine_log.h"

namespace {

// No more PCM than this is counted for one sound (about 50 minutes of 44100 Hz stereo).
constexpr int64_t kMaxPcmBytes = 512 << 20;
// Holes in a row after which the data counts as ended.
constexpr int kMaxHoles = 64;

}  // namespace

COggVorbis::COggVorbis() : file_(new OggVorbis_File{}) {}

COggVorbis::~COggVorbis() {
    Close();
    delete file_;
}

size_t COggVorbis::fread_memory(void* destination, size_t size, size_t count, void* self) {
    auto* ogg = static_cast<COggVorbis*>(self);
    // A seek may have put position_ past the end, so this test must come before the subtraction
    // below, which would wrap.
    if (size == 0 || count == 0 || ogg->position_ >= ogg->data_size_) {
        return 0;
    }
    const size_t left = ogg->data_size_ - static_cast<size_t>(ogg->position_);
    const size_t bytes = std::min(size * count, left);
    std::memcpy(destination, ogg->data_ + ogg->position_, bytes);
    ogg->position_ += static_cast<int64_t>(bytes);
    // Counts whole items as fread does, though position_ has moved by every byte copied.
    return bytes / size;
}

int COggVorbis::fseek_memory(void* self, int64_t offset, int origin) {
    auto* ogg = static_cast<COggVorbis*>(self);
    int64_t target = 0;
    switch (origin) {
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = ogg->position_ + offset;
            break;
        case SEEK_END:
            target = ogg->data_size_ + offset;
            break;
        default:
            GetEngineLog().Write("COggVorbis::fseek_memoryで無効なorigin");
            ogg->position_ = 0;
            return 0;
    }
    // A target before the start fails and leaves position_ alone; one past the end is accepted,
    // and the next read then returns 0.
    if (target < 0) {
        return -1;
    }
    ogg->position_ = target;
    return 0;
}

// Nothing to release: the image belongs to the caller or to copy_.
int COggVorbis::fclose_memory(void*) {
    return 0;
}

long COggVorbis::ftell_memory(void* self) {
    return static_cast<long>(static_cast<COggVorbis*>(self)->position_);
}

int COggVorbis::OpenImage(const uint8_t* data, uint32_t size) {
    data_ = data;
    data_size_ = size;
    position_ = 0;
    const ov_callbacks callbacks = {&COggVorbis::fread_memory, &COggVorbis::fseek_memory,
                                    &COggVorbis::fclose_memory, &COggVorbis::ftell_memory};
    // Seeking and telling callbacks make the stream seekable, which the total length and the jumps
    // back in ReadPcm depend on.
    if (ov_open_callbacks(this, file_, nullptr, 0, callbacks) != 0) {
        data_ = nullptr;
        data_size_ = 0;
        return 1;
    }
    const vorbis_info* info = ov_info(file_, -1);
    const ogg_int64_t samples = ov_pcm_total(file_, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 ||
        samples < 0) {
        // open_ is still false here, so Close would not free the decoder's state; it has to be
        // done on the spot.
        ov_clear(file_);
        data_ = nullptr;
        data_size_ = 0;
        return 1;
    }
    format_ = SWaveFormat::Pcm16(static_cast<uint16_t>(info->channels),
                                 static_cast<uint32_t>(info->rate));
    // Multiplied and capped in 64 bits before narrowing: 10 seconds of 44100 Hz stereo are 441000
    // * 4 = 1764000 bytes.
    pcm_bytes_ =
        static_cast<uint32_t>(std::min<int64_t>(samples * format_.block_align, kMaxPcmBytes));
    open_ = true;
    return 0;
}

int COggVorbis::Open(const uint8_t* data, uint32_t size) {
    return OpenAs(data, size, false);
}

int COggVorbis::OpenCopy(const uint8_t* data, uint32_t size) {
    return OpenAs(data, size, true);
}

// The two opens differ in their code for a stream the decoder refuses: 3 in place, 1 on a copy.
int COggVorbis::OpenAs(const uint8_t* data, uint32_t size, bool copy) {
    if (data == nullptr) {
        return 1;
    }
    // Null data and a wrong signature are refused before Close, so the sound already open survives
    // them; a refusal by the decoder comes after it has been closed.
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) {
        return 2;
    }
    std::lock_guard guard(lock_);
    // Frees the old copy_, so data must not point into it.
    Close();
    if (copy) {
        copy_.assign(data, data + size);
        data = copy_.data();
    }
    if (OpenImage(data, size) != 0) {
        copy_.clear();
        return copy ? 1 : 3;
    }
    return 0;
}

int COggVorbis::ReadPcm(uint8_t* destination, uint32_t bytes, int loop) {
    std::lock_guard guard(lock_);
    if (!open_) {
        std::memset(destination, 0, bytes);
        return 99;
    }
    // A request the carry can satisfy never touches the decoder; the unused carry moves to the
    // front.
    if (static_cast<uint32_t>(carry_bytes_) >= bytes) {
        std::memcpy(destination, carry_, bytes);
        carry_bytes_ -= static_cast<int>(bytes);
        std::memmove(carry_, carry_ + bytes, static_cast<size_t>(carry_bytes_));
        return 0;
    }
    uint32_t filled = static_cast<uint32_t>(carry_bytes_);
    std::memcpy(destination, carry_, filled);
    carry_bytes_ = 0;
    // A jump back that yields no bytes before the end comes again ends the sound, so a loop
    // over empty data, or a loop-back position at the end, cannot spin.
    bool jumped = false;
    uint32_t since_jump = 0;
    int holes = 0;
    uint8_t block[kCarrySize];
    while (filled < bytes) {
        int section = 0;
        // Asks for little-endian, 16-bit, signed samples, at most kCarrySize bytes, so whatever is
        // left of a block fits in carry_.
        const long got =
            ov_read(file_, reinterpret_cast<char*>(block), kCarrySize, 0, 2, 1, &section);
        if (got < 0) {
            // The first 63 errors in a row are skipped; the 64th falls through and is handled as
            // the end of the data.
            if (++holes < kMaxHoles) {
                continue;  // a hole in the data
            }
        } else if (got > 0) {
            holes = 0;
            const uint32_t use = std::min<uint32_t>(static_cast<uint32_t>(got), bytes - filled);
            std::memcpy(destination + filled, block, use);
            filled += use;
            since_jump += use;
            if (use < static_cast<uint32_t>(got)) {
                // Happens only on the last block, as the request is then full: with 1000 bytes
                // wanted and 4096 decoded, 3096 are carried over.
                carry_bytes_ = static_cast<int>(got - use);
                std::memcpy(carry_, block + use, static_cast<size_t>(carry_bytes_));
            }
            continue;
        }
        // The end of the data.
        const bool may_jump = !jumped || since_jump > 0;
        // loop 1 restarts from the beginning; any other value returns to loop_back_ms_ if that is
        // positive. If no jump applies or the seek fails, the rest is silence and the sound ends.
        if (may_jump && ((loop == 1 && ov_pcm_seek(file_, 0) == 0) ||
                         (loop != 1 && loop_back_ms_ > 0 &&
                          ov_time_seek(file_, loop_back_ms_ / 1000.0) == 0))) {
            jumped = true;
            since_jump = 0;
            holes = 0;
            continue;
        }
        std::memset(destination + filled, 0, bytes - filled);
        return 99;
    }
    return 1;
}

// The carry is left alone, so up to 4095 bytes decoded before the seek are still played first
// unless ClearCarry is called.
void COggVorbis::TimeSeek(int ms) {
    std::lock_guard guard(lock_);
    if (open_) {
        ov_time_seek(file_, ms / 1000.0);
    }
}

void COggVorbis::ClearCarry() {
    std::lock_guard guard(lock_);
    std::memset(carry_, 0, sizeof carry_);
    carry_bytes_ = 0;
}

void COggVorbis::SetLoopBack(int ms) {
    std::lock_guard guard(lock_);
    loop_back_ms_ = ms;
}

void COggVorbis::Close() {
    std::lock_guard guard(lock_);
    if (open_) {
        ov_clear(file_);
    }
    *file_ = OggVorbis_File{};
    // Opening runs through here as well, so SetLoopBack has to be called after the open to have an
    // effect.
    loop_back_ms_ = 0;
    open_ = false;
    copy_.clear();
    copy_.shrink_to_fit();
    data_ = nullptr;
    data_size_ = 0;
    position_ = 0;
    pcm_bytes_ = 0;
    format_ = SWaveFormat{};
    ClearCarry();
}
