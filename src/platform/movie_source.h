// The bytes a movie is read from: a file read in place, bytes in memory, or a disguised movie
// file seen as the movie it hides.
//
// A movie file is stored disguised as a picture: its first N bytes are replaced by the N bytes
// of a picture and appended to its end. The view serves the movie as it was before: the
// tail's N bytes at the start, the file's bytes from N up to the tail after them, without ever
// writing to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace platform {

class MovieSource {
  public:
    virtual ~MovieSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads up to `length` bytes at `offset`; answers how many were read (short at the end).
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t length) const = 0;
};

// A file read in place, never written.
class FileMovieSource final : public MovieSource {
  public:
    bool Open(std::string_view game_path) { return file_.Open(game_path); }
    uint64_t Size() const override { return file_.Size(); }
    size_t ReadAt(uint64_t offset, void* buffer, size_t length) const override {
        return file_.ReadAt(offset, buffer, length);
    }

  private:
    InputFile file_;
};

// Bytes held in memory (tests and fuzzing).
class MemoryMovieSource final : public MovieSource {
  public:
    explicit MemoryMovieSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    size_t ReadAt(uint64_t offset, void* buffer, size_t length) const override;

  private:
    std::vector<uint8_t> bytes_;
};

// The movie inside a disguised file whose disguise is `head_size` bytes long.
class DisguisedMovieView final : public MovieSource {
  public:
    // The smallest disguised file that can hold a movie behind a disguise of head_size bytes:
    // the disguise over the movie's first bytes, and those bytes again at the end.
    static uint64_t MinimumSize(uint64_t head_size) { return head_size * 2; }

    // Null, with the reason in `error`, when the disguise is empty or the file is shorter
    // than MinimumSize.
    static std::unique_ptr<DisguisedMovieView> Create(std::unique_ptr<MovieSource> disguised,
                                                      uint64_t head_size, std::string& error);

    uint64_t Size() const override { return size_; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t length) const override;

  private:
    DisguisedMovieView(std::unique_ptr<MovieSource> disguised, uint64_t head_size)
        : disguised_(std::move(disguised)),
          head_size_(head_size),
          size_(disguised_->Size() - head_size) {}

    std::unique_ptr<MovieSource> disguised_;
    uint64_t head_size_;
    uint64_t size_;
};

}  // namespace platform
