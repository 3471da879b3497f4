// Files named the game's way.
//
// Inside the program a path is Shift-JIS text that may separate folders with "\" (a "\" that is
// the second byte of a double-byte character is part of that character, never a separator).
// On disk names are UTF-8, and an existing file or folder is found without regard to ASCII case,
// because the game's data spells names as it pleases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The host path (UTF-8, "/" separators) of a game path. Components that exist on disk in
// another ASCII case are replaced by their spelling on disk.
std::string HostPath(std::string_view game_path);

// A file opened for reading; closed by Close or the destructor.
class InputFile {
  public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens a regular file only: a folder, a device or a named pipe is refused at once (a pipe
    // without a writer would block the open).
    bool Open(std::string_view game_path);
    // The same for a path already in the host's form (UTF-8, "/" separators).
    bool OpenHostPath(const std::string& host_path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    uint64_t Size() const;
    // Reads up to `length` bytes at `offset`; returns how many were read (short at the end).
    size_t ReadAt(uint64_t offset, void* buffer, size_t length) const;

  private:
    int fd_ = -1;
};

// What ReadWholeFile found.
enum class ReadResult { kRead, kMissing, kTooLarge };
// Reads the whole regular file into `out` when it holds at most `limit` bytes. A missing file,
// or one that is no regular file, is kMissing; a larger one kTooLarge and nothing is read.
ReadResult ReadWholeFile(const InputFile& file, size_t limit, std::string& out);

// A file's bytes in a buffer that is not cleared before the read fills it.
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
};
// Reads the regular file from `offset` to its end (nothing when it is shorter) into `out` when
// the whole file holds at most `limit` bytes; results as ReadWholeFile's.
ReadResult ReadFileFrom(const InputFile& file, uint64_t offset, size_t limit, FileBytes& out);

// True when the file exists and can be opened for reading.
bool IsFileReadable(std::string_view game_path);
// The time of the file's last change in seconds since 1970 (UTC); false when it has none.
bool FileModificationTime(std::string_view game_path, int64_t& unix_seconds);
// True when the path names an existing folder.
bool IsFolder(std::string_view game_path);
// Creates the folder; true when it exists afterwards.
bool MakeDirectory(std::string_view game_path);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool MakeDirectories(std::string_view game_path);
// True when the folder exists and files can be created in it (not on read-only media, not
// owned by another user without write access).
bool IsFolderWritable(std::string_view game_path);
// Appends the bytes to the file, creating it when missing; false when it cannot be written or
// its name is a symbolic link.
bool AppendToFile(std::string_view game_path, std::string_view bytes);
// The one way the game writes a whole file: the bytes go to a temporary file created fresh
// beside it (never through a file or link already there), are flushed to disk and renamed
// over the file, and the folder is flushed, so the old file stays whole until the new one is;
// false when any step fails. A symbolic link under the file's own name is replaced, not
// followed.
bool ReplaceFile(std::string_view game_path, std::string_view bytes);
// ReplaceFile, unless the file already holds exactly these bytes: then it is left as it is
// (its flush to disk is spared) and the answer is true.
bool ReplaceFileUnlessSame(std::string_view game_path, std::string_view bytes);
// Deletes the temporary files that ReplaceFile leaves in the folder when the process dies
// between creating one and renaming it: regular files named "NAME.xxxxxxxx.tmp" (eight
// lower-case letters or digits), of any NAME or, when `of_file` is given, of that file name
// only. Nothing else is touched, not even a link under such a name. Only for a folder no
// ReplaceFile is writing into at the time. Answers how many went.
int RemoveStaleTemporaryFiles(std::string_view folder_game_path, std::string_view of_file = {});
// Renames the file, replacing whatever lies under the new name (a link there is replaced, not
// followed); true when it is done or there was no file to rename.
bool RenameFile(std::string_view from_game_path, std::string_view to_game_path);
// Deletes the file; true when it is gone afterwards (a missing file is no error).
bool RemoveFile(std::string_view game_path);

}  // namespace platform
