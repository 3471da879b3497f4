/*
 * Serves reads at given offsets of a movie held in memory, or of one kept behind a picture at the
 * front of a file. The disguised view joins two places: the movie's first head_size_ bytes lie
 * from size_ onward, everything after them at its own offset. Both readers cut a request at the
 * movie's end and answer how many bytes they copied.
 */
#include "platform/movie_source.h"

#include <algorithm>
#include <cstring>

namespace platform {

size_t MemoryMovieSource::ReadAt(uint64_t offset, void* buffer, size_t length) const {
    // Nothing to copy also covers a reader whose buffer is empty (and may be null).
    if (offset >= bytes_.size() || length == 0) {
        return 0;
    }
    const size_t n = static_cast<size_t>(std::min<uint64_t>(length, bytes_.size() - offset));
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
}

std::unique_ptr<DisguisedMovieView> DisguisedMovieView::Create(
    std::unique_ptr<MovieSource> disguised, uint64_t head_size, std::string& error) {
    if (!disguised) {
        error = "no file";
        return nullptr;
    }
    if (head_size == 0) {
        error = "the disguise picture has no bytes";
        return nullptr;
    }
    const uint64_t size = disguised->Size();
    if (size < MinimumSize(head_size)) {
        error = "file of " + std::to_string(size) + " bytes is shorter than its disguise needs (" +
                std::to_string(MinimumSize(head_size)) + ")";
        return nullptr;
    }
    return std::unique_ptr<DisguisedMovieView>(
        new DisguisedMovieView(std::move(disguised), head_size));
}

size_t DisguisedMovieView::ReadAt(uint64_t offset, void* buffer, size_t length) const {
    if (offset >= size_) {
        return 0;
    }
    length = static_cast<size_t>(std::min<uint64_t>(length, size_ - offset));
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    // The movie's first bytes are kept in the file's last head_size bytes, just after the
    // movie's size.
    if (offset < head_size_) {
        // A read can straddle the two places: with a head of 100 bytes and a movie of 1000, 50
        // bytes at offset 80 take 20 from 1080 here and the other 30 from 100 below.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(length, head_size_ - offset));
        const size_t got = disguised_->ReadAt(size_ + offset, out, n);
        // Going on after a short head would leave a gap in the buffer.
        if (got < n) {
            return got;
        }
        done = n;
    }
    if (done < length) {
        done += disguised_->ReadAt(offset + done, out + done, length - done);
    }
    return done;
}

}  // namespace platform
