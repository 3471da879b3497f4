/*
 * Turns 8- and 16-bit PCM, A-law, u-law, IMA ADPCM and MS ADPCM into 16-bit PCM. Open checks the
 * format record and settles the block size, samples per block and MS coefficient table; the size
 * bound and the decoding rest on these and answer 0 until an Open has succeeded. Decode picks its
 * path by format tag and passes ADPCM data block by block through a scratch buffer. Each ADPCM
 * block restarts from its own header, so a stream may be decoded in pieces cut at block
 * boundaries.
 */
#include "sound/wave_codecs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/byte_order.h"

namespace {

// ImaChannel::Step clamps its index to 0 to 88, so this length and that clamp must change
// together.
constexpr int16_t kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole nibble; bit 3 is only the sign, so the second half repeats the first.
constexpr int8_t kImaIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// In 1/256 units, indexed by the raw nibble: 230 shrinks the step by about a tenth, 768 triples it
// for nibble 8, which means -8.
constexpr int16_t kMsAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                  768, 614, 512, 409, 307, 230, 230, 230};
// Pairs of weights for the newer and the older sample, in 1/256 units: 512, -256 continues a
// straight line, 2 * newer - older.
constexpr int16_t kMsStandardCoefficients[14] = {256, 0,   512, -256, 0,    0,   192,
                                                 64,  240, 0,   460,  -208, 392, -232};

int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// Codes are stored inverted: 0xFF becomes 0 and gives 132 - 132 = 0, while 0x00 becomes 0xFF and
// gives 132 - (252 << 7) = -32124.
int16_t ExpandMuLaw(uint8_t code) {
    code = static_cast<uint8_t>(~code);
    const int exponent = (code >> 4) & 7;
    const int mantissa = code & 15;
    const int magnitude = ((mantissa << 3) + 0x84) << exponent;
    return static_cast<int16_t>((code & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

// After the XOR a set top bit means positive, the reverse of u-law. No code gives zero: 0xD5
// becomes 0x80 and gives 8, 0x55 becomes 0 and gives -8.
int16_t ExpandALaw(uint8_t code) {
    code ^= 0x55;
    const int exponent = (code >> 4) & 7;
    int magnitude = (code & 15) << 4;
    magnitude = exponent == 0 ? magnitude + 8 : (magnitude + 0x108) << (exponent - 1);
    return static_cast<int16_t>((code & 0x80) ? magnitude : -magnitude);
}

struct ImaChannel {
    int32_t predictor;
    int index;
    int16_t Step(int nibble) {
        const int step = kImaSteps[index];
        // Each part is shifted on its own because the truncation belongs to the coding: with step
        // 7, nibble 7 gives 0 + 7 + 3 + 1 = 11, where 7 * 15 / 8 would give 13. The index then
        // moves from 0 to 8.
        int diff = step >> 3;
        if (nibble & 4)
            diff += step;
        if (nibble & 2)
            diff += step >> 1;
        if (nibble & 1)
            diff += step >> 2;
        predictor = Clamp16(nibble & 8 ? predictor - diff : predictor + diff);
        index = std::clamp(index + kImaIndexAdjust[nibble], 0, 88);
        return static_cast<int16_t>(predictor);
    }
};

}  // namespace

bool CWaveCodec::Open(const SWaveFormat& format, const uint8_t* fmt, uint32_t fmt_size) {
    // Cleared first, so a refused format leaves the converter closed even after an earlier
    // success.
    open_ = false;
    source_ = format;
    const uint16_t ch = format.channels;
    // The block decoders keep their state in arrays of two, so more channels must not get past
    // here.
    if ((ch != 1 && ch != 2) || format.samples_per_second == 0 ||
        format.samples_per_second > 192000) {
        return false;
    }
    pcm_ = SWaveFormat::Pcm16(ch, format.samples_per_second);
    const uint32_t align = format.block_align;
    const uint16_t extra = fmt_size >= 18 ? core::ReadLe16(fmt + 16) : 0;
    switch (format.format_tag) {
        case SWaveFormat::kPcm:
            if ((format.bits_per_sample != 16 && format.bits_per_sample != 8) ||
                align != format.bits_per_sample / 8u * ch) {
                return false;
            }
            block_bytes_ = align;
            break;
        case SWaveFormat::kALaw:
        case SWaveFormat::kMuLaw:
            if (format.bits_per_sample != 8) {
                return false;
            }
            // One byte per channel makes a frame; block_align is not consulted for these codings.
            block_bytes_ = ch;
            break;
        case SWaveFormat::kImaAdpcm:
            // Beyond a 4-byte header per channel, the data must be whole 4-byte groups for each
            // channel, as DecodeImaBlock reads them.
            if (format.bits_per_sample != 4 || align <= 4u * ch || (align - 4u * ch) % (4u * ch)) {
                return false;
            }
            block_bytes_ = align;
            // Two samples per data byte plus the one in the header: a stereo block of 2048 bytes
            // holds 2040 * 2 / 2 + 1 = 2041 per channel.
            samples_per_block_ = (align - 4u * ch) * 2 / ch + 1;
            break;
        case SWaveFormat::kMsAdpcm: {
            if (format.bits_per_sample != 4 || align <= 7u * ch) {
                return false;
            }
            block_bytes_ = align;
            // The header holds two samples per channel: a mono block of 256 bytes gives 249 * 2 +
            // 2 = 500.
            samples_per_block_ = (align - 7u * ch) * 2 / ch + 2;
            ms_coefficients_.assign(std::begin(kMsStandardCoefficients),
                                    std::end(kMsStandardCoefficients));
            // The coefficient table the file carries, when it carries one whole.
            if (extra >= 4 && fmt_size >= 22) {
                const uint32_t count = core::ReadLe16(fmt + 20);
                // Seven pairs need 22 + 28 = 50 bytes of fmt data. A count that fails the test
                // leaves the standard table in place.
                if (count >= 1 && count <= 256 && 22 + 4 * count <= fmt_size) {
                    ms_coefficients_.resize(2 * count);
                    for (uint32_t i = 0; i < 2 * count; ++i) {
                        ms_coefficients_[i] =
                            static_cast<int16_t>(core::ReadLe16(fmt + 22 + 2 * i));
                    }
                }
            }
            break;
        }
        default:
            return false;
    }
    open_ = true;
    return true;
}

uint32_t CWaveCodec::PcmBytesFor(uint32_t source_bytes) const {
    if (!open_) {
        return 0;
    }
    const uint64_t ch = source_.channels;
    uint64_t bytes = 0;
    switch (source_.format_tag) {
        case SWaveFormat::kPcm:
            bytes = source_.bits_per_sample == 8 ? uint64_t{source_bytes} * 2 : source_bytes;
            break;
        case SWaveFormat::kALaw:
        case SWaveFormat::kMuLaw:
            bytes = uint64_t{source_bytes} * 2;
            break;
        default:  // ADPCM: whole blocks, and a part block at most one block's worth
            // The extra block covers a cut tail, so an exact multiple is overestimated by one
            // block.
            bytes = (uint64_t{source_bytes} / block_bytes_ + 1) * samples_per_block_ * 2 * ch;
            break;
    }
    // Held at the 32-bit maximum, so a huge size cannot wrap round to a small one.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
}

uint32_t CWaveCodec::Decode(const uint8_t* source, uint32_t source_bytes,
                            std::vector<uint8_t>& out) const {
    if (!open_ || source == nullptr || source_bytes == 0) {
        return 0;
    }
    const size_t start = out.size();
    const uint16_t tag = source_.format_tag;
    // PCM and the law codings drop a trailing part frame; the ADPCM loop below runs over all
    // source bytes instead.
    const uint32_t whole = source_bytes - source_bytes % block_bytes_;
    if (tag == SWaveFormat::kPcm && source_.bits_per_sample == 16) {
        out.insert(out.end(), source, source + whole);
        return whole;
    }
    if (tag == SWaveFormat::kPcm || tag == SWaveFormat::kALaw || tag == SWaveFormat::kMuLaw) {
        out.resize(start + size_t{whole} * 2);
        for (uint32_t i = 0; i < whole; ++i) {
            // 8-bit PCM is unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
            const int16_t v = tag == SWaveFormat::kALaw ? ExpandALaw(source[i])
                              : tag == SWaveFormat::kMuLaw
                                  ? ExpandMuLaw(source[i])
                                  : static_cast<int16_t>((source[i] - 128) * 256);
            std::memcpy(&out[start + 2 * size_t{i}], &v, 2);
        }
        return whole * 2;
    }
    // Room for one full block, the most either block decoder writes; reused for each block.
    std::vector<int16_t> block(size_t{samples_per_block_} * source_.channels);
    for (uint32_t at = 0; at < source_bytes; at += block_bytes_) {
        const uint32_t bytes = std::min(block_bytes_, source_bytes - at);
        const uint32_t frames = tag == SWaveFormat::kImaAdpcm
                                    ? DecodeImaBlock(source + at, bytes, block.data())
                                    : DecodeMsBlock(source + at, bytes, block.data());
        const size_t length = size_t{frames} * source_.channels * 2;
        const size_t before = out.size();
        out.resize(before + length);
        std::memcpy(&out[before], block.data(), length);
    }
    return static_cast<uint32_t>(out.size() - start);
}

// Header per channel (first sample, step index), then groups of four bytes per channel
// holding eight samples each, low nibble first.
uint32_t CWaveCodec::DecodeImaBlock(const uint8_t* block, uint32_t bytes, int16_t* out) const {
    const uint32_t ch = source_.channels;
    if (bytes < 4 * ch) {
        return 0;
    }
    ImaChannel state[2];
    for (uint32_t c = 0; c < ch; ++c) {
        state[c].predictor = static_cast<int16_t>(core::ReadLe16(block + 4 * c));
        // An index beyond the step table falls back to 0, which keeps the lookup in Step within
        // bounds.
        state[c].index = block[4 * c + 2] > 88 ? 0 : block[4 * c + 2];
        out[c] = static_cast<int16_t>(state[c].predictor);
    }
    // Rounds down, so an incomplete group at the end of a cut block is dropped.
    const uint32_t groups = (bytes - 4 * ch) / (4 * ch);
    for (uint32_t g = 0; g < groups; ++g) {
        for (uint32_t c = 0; c < ch; ++c) {
            const uint8_t* data = block + 4 * ch + (g * ch + c) * 4;
            for (uint32_t i = 0; i < 8; ++i) {
                const int nibble = (data[i / 2] >> ((i & 1) * 4)) & 15;
                // The 1 skips the header's frame: in stereo, group 1, sample 2 of channel 1 goes
                // to (1 + 8 + 2) * 2 + 1 = 23.
                out[(1 + g * 8 + i) * ch + c] = state[c].Step(nibble);
            }
        }
    }
    return 1 + groups * 8;
}

// Header: predictor index per channel, delta per channel, then the second and the first
// sample per channel; then one nibble per sample, high nibble first, channels interleaved.
uint32_t CWaveCodec::DecodeMsBlock(const uint8_t* block, uint32_t bytes, int16_t* out) const {
    const uint32_t ch = source_.channels;
    if (bytes < 7 * ch) {
        return 0;
    }
    int32_t coef1[2], coef2[2], delta[2], sample1[2], sample2[2];
    const uint32_t pairs = static_cast<uint32_t>(ms_coefficients_.size() / 2);
    for (uint32_t c = 0; c < ch; ++c) {
        // The index byte may exceed the table, which can hold a single pair, so it is held to the
        // last one.
        const uint32_t predictor = std::min<uint32_t>(block[c], pairs - 1);
        coef1[c] = ms_coefficients_[2 * predictor];
        coef2[c] = ms_coefficients_[2 * predictor + 1];
        delta[c] = static_cast<int16_t>(core::ReadLe16(block + ch + 2 * c));
        sample1[c] = static_cast<int16_t>(core::ReadLe16(block + 3 * ch + 2 * c));
        sample2[c] = static_cast<int16_t>(core::ReadLe16(block + 5 * ch + 2 * c));
        // sample2 is the older of the two, so it is output first although the header stores it
        // last.
        out[c] = static_cast<int16_t>(sample2[c]);
        out[ch + c] = static_cast<int16_t>(sample1[c]);
    }
    const uint32_t nibbles = std::min((bytes - 7 * ch) * 2, (samples_per_block_ - 2) * ch);
    for (uint32_t n = 0; n < nibbles; ++n) {
        const uint32_t c = n % ch;
        const int code = (block[7 * ch + n / 2] >> (n & 1 ? 0 : 4)) & 15;
        // With the pair 512, -256 and samples 100 (newer) and 90, this gives (51200 - 23040) >> 8
        // = 110; nibble 15 at step 16 then makes it 110 - 16 = 94.
        const int32_t predicted = (sample1[c] * coef1[c] + sample2[c] * coef2[c]) >> 8;
        const int32_t signed_code = code >= 8 ? code - 16 : code;
        const int16_t value = Clamp16(predicted + signed_code * delta[c]);
        // A damaged block can grow the step without end; held below the point where the next
        // adaptation would overflow, far above any step real sound reaches.
        constexpr int32_t kMaxDelta = INT32_MAX / 768;
        // The floor of 16 keeps the step from shrinking to nothing, after which no code could move
        // the signal.
        delta[c] = std::clamp((kMsAdapt[code] * delta[c]) >> 8, 16, kMaxDelta);
        sample2[c] = sample1[c];
        sample1[c] = value;
        out[2 * ch + n] = value;
    }
    return 2 + nibbles / ch;
}
