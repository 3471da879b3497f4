#include "lib/lzss_encoder.h"

#include "core/lzss.h"

namespace tools {
namespace {

using core::kLzssMaxMatch;
using core::kLzssMinMatch;
using core::kLzssRingSize;
using core::kLzssRingStart;

// Farthest match source, leaving the bytes of the longest match out of the window as the
// classic form does.
constexpr size_t kMaxDistance = kLzssRingSize - kLzssMaxMatch;
constexpr size_t kMaxChainSteps = 512;
constexpr size_t kHashSize = 1 << 16;
constexpr int64_t kNone = -1;

// Greedy longest-match search over hash chains of three-byte prefixes. The text searched is
// the ring's initial zeros followed by the data, so a position in it maps to ring index
// (position + kLzssRingStart) mod kLzssRingSize exactly as the unpacker fills the ring.
class Packer {
  public:
    Packer(const uint8_t* data, size_t size)
        : text_(kLzssRingSize, 0), prev_(), head_(kHashSize, kNone) {
        text_.insert(text_.end(), data, data + size);
        prev_.assign(text_.size(), kNone);
    }

    std::vector<uint8_t> Run() {
        for (size_t p = 0; p < kLzssRingSize; ++p) {
            Insert(p);
        }
        size_t t = kLzssRingSize;
        while (t < text_.size()) {
            size_t source = 0;
            const size_t length = LongestMatch(t, source);
            if (length >= kLzssMinMatch) {
                const size_t ring_pos = (source + kLzssRingStart) % kLzssRingSize;
                PutCopy(ring_pos, length);
            } else {
                PutLiteral(text_[t]);
            }
            const size_t step = length >= kLzssMinMatch ? length : 1;
            for (size_t k = 0; k < step; ++k) {
                Insert(t + k);
            }
            t += step;
        }
        return std::move(out_);
    }

  private:
    size_t Hash(size_t p) const {
        return (text_[p] * 2654435761u ^ text_[p + 1] * 40503u ^ text_[p + 2]) & (kHashSize - 1);
    }

    void Insert(size_t p) {
        if (p + 2 >= text_.size()) {
            return;
        }
        const size_t h = Hash(p);
        prev_[p] = head_[h];
        head_[h] = static_cast<int64_t>(p);
    }

    size_t LongestMatch(size_t t, size_t& source) const {
        const size_t limit = std::min(kLzssMaxMatch, text_.size() - t);
        if (limit < kLzssMinMatch) {
            return 0;
        }
        size_t best = 0;
        size_t steps = 0;
        for (int64_t s = head_[Hash(t)]; s != kNone && steps < kMaxChainSteps;
             s = prev_[static_cast<size_t>(s)], ++steps) {
            const size_t candidate = static_cast<size_t>(s);
            if (t - candidate > kMaxDistance) {
                break;
            }
            size_t length = 0;
            // The source may run into the bytes being written: the unpacker copies one byte
            // at a time, so those bytes are already there when they are read.
            while (length < limit && text_[candidate + length] == text_[t + length]) {
                ++length;
            }
            if (length > best) {
                best = length;
                source = candidate;
                if (best == limit) {
                    break;
                }
            }
        }
        return best;
    }

    void StartToken() {
        if (bit_ == 8) {
            flag_at_ = out_.size();
            out_.push_back(0);
            bit_ = 0;
        }
    }

    void PutLiteral(uint8_t c) {
        StartToken();
        out_[flag_at_] |= static_cast<uint8_t>(1u << bit_++);
        out_.push_back(c);
    }

    void PutCopy(size_t ring_pos, size_t length) {
        StartToken();
        ++bit_;
        out_.push_back(static_cast<uint8_t>(ring_pos & 0xFF));
        out_.push_back(static_cast<uint8_t>(((ring_pos >> 4) & 0xF0) | (length - kLzssMinMatch)));
    }

    std::vector<uint8_t> text_;
    std::vector<int64_t> prev_;
    std::vector<int64_t> head_;
    std::vector<uint8_t> out_;
    size_t flag_at_ = 0;
    unsigned bit_ = 8;
};

}  // namespace

std::vector<uint8_t> LzssPack(const uint8_t* data, size_t size) {
    return Packer(data, size).Run();
}

}  // namespace tools
