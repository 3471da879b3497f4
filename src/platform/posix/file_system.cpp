/*
 * Gives the game's file access on a POSIX system. Game paths, in Shift-JIS with backslashes and
 * any letter case, first go through HostPath, which finds the matching name on disk. Reading goes
 * through InputFile, which accepts regular files only and reads at explicit offsets. Replacing a
 * file writes a temporary one beside it, flushes it and renames it over the old one, so the name
 * holds either the old or the new content; RemoveStaleTemporaryFiles clears what an interrupted
 * replacement left behind.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/text_encoding.h"

namespace platform {
namespace {

bool Exists(const std::string& host_path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return lstat(host_path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without regard to ASCII case, or `name`.
std::string FindEntry(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return name;
    }
    std::string found = name;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Shift-JIS path with game separators -> UTF-8 path with "/" separators.
std::string ToSlashes(std::string_view game_path) {
    std::string sjis(game_path);
    for (size_t i = 0; i < sjis.size(); ++i) {
        // The second byte of a Shift-JIS character can equal a backslash, as in 0x95 0x5C, so it
        // is skipped and not taken for a separator.
        if (IsSjisLeadByte(sjis[i])) {
            ++i;
        } else if (sjis[i] == '\\') {
            sjis[i] = '/';
        }
    }
    return SjisToUtf8(sjis);
}

}  // namespace

std::string HostPath(std::string_view game_path) {
    const std::string path = ToSlashes(game_path);
    // A path spelled exactly as on disk needs no folder scans.
    if (path.empty() || Exists(path)) {
        return path;
    }
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t start = resolved.size();
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        if (!part.empty()) {
            // Kept without the added slash for FindEntry, which takes an empty folder as the
            // current one.
            const std::string folder = resolved;
            if (!resolved.empty() && resolved.back() != '/') {
                resolved += '/';
            }
            // A part found nowhere keeps the caller's spelling, so paths of files yet to be
            // created work too: "Data\New.txt" with only "data" on disk becomes "data/New.txt".
            if (part != "." && part != ".." && !Exists(resolved + part)) {
                part = FindEntry(folder, part);
            }
            resolved += part;
        }
        start = end + 1;
    }
    if (path.back() == '/' && resolved.back() != '/') {
        resolved += '/';
    }
    return resolved;
}

InputFile::~InputFile() {
    Close();
}

bool InputFile::Open(std::string_view game_path) {
    return OpenHostPath(HostPath(game_path));
}

bool InputFile::OpenHostPath(const std::string& host_path) {
    Close();
    // O_NONBLOCK keeps a named pipe from blocking the open; regular files ignore it.
    fd_ = open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        return false;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the answer concerns the very file that will
    // be read.
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

void InputFile::Close() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

uint64_t InputFile::Size() const {
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) {
        return 0;
    }
    return static_cast<uint64_t>(st.st_size);
}

size_t InputFile::ReadAt(uint64_t offset, void* buffer, size_t length) const {
    size_t done = 0;
    while (fd_ >= 0 && done < length) {
        // pread takes its own offset and leaves the file position alone. One call may deliver less
        // than asked, so the loop goes on until the length is reached, the file ends or an error
        // occurs; the caller sees the last two as a short count.
        const ssize_t n = pread(fd_, static_cast<char*>(buffer) + done, length - done,
                                static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

ReadResult ReadWholeFile(const InputFile& file, size_t limit, std::string& out) {
    out.clear();
    if (!file.IsOpen()) {
        return ReadResult::kMissing;
    }
    const uint64_t size = file.Size();
    if (size > limit) {
        return ReadResult::kTooLarge;
    }
    out.resize(static_cast<size_t>(size));
    // Cut to what was really read, in case the file shrank after its size was taken.
    out.resize(file.ReadAt(0, out.data(), out.size()));
    return ReadResult::kRead;
}

ReadResult ReadFileFrom(const InputFile& file, uint64_t offset, size_t limit, FileBytes& out) {
    out = {};
    if (!file.IsOpen()) {
        return ReadResult::kMissing;
    }
    const uint64_t size = file.Size();
    // The limit applies to the whole file, not to the part after `offset`: a file of 100 bytes
    // with a limit of 50 is refused even from offset 80.
    if (size > limit) {
        return ReadResult::kTooLarge;
    }
    // An offset at or past the end gives an empty result that still counts as read.
    const size_t length = size > offset ? static_cast<size_t>(size - offset) : 0;
    out.data = std::make_unique_for_overwrite<char[]>(length);
    out.size = file.ReadAt(offset, out.data.get(), length);
    return ReadResult::kRead;
}

bool IsFileReadable(std::string_view game_path) {
    InputFile file;
    return file.Open(game_path);
}

bool FileModificationTime(std::string_view game_path, int64_t& unix_seconds) {
    struct stat st {};
    if (stat(HostPath(game_path).c_str(), &st) != 0) {
        return false;
    }
    unix_seconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

bool IsFolder(std::string_view game_path) {
    struct stat st {};
    return stat(HostPath(game_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(std::string_view game_path) {
    const std::string path = HostPath(game_path);
    if (mkdir(path.c_str(), 0777) == 0) {
        return true;
    }
    struct stat st {};
    // An existing folder is a success, an existing file of that name is not. errno is tested
    // first, before stat can change it.
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectories(std::string_view game_path) {
    std::error_code error;
    const std::string path = HostPath(game_path);
    std::filesystem::create_directories(path, error);
    // The error code is not consulted: what counts is whether the folder is there afterwards,
    // whoever made it.
    return IsFolder(game_path);
}

bool IsFolderWritable(std::string_view game_path) {
    // Creating or removing entries in a folder takes both write and search permission.
    return IsFolder(game_path) && access(HostPath(game_path).c_str(), W_OK | X_OK) == 0;
}

bool RenameFile(std::string_view from_game_path, std::string_view to_game_path) {
    // A missing source is not an error, so true does not prove that anything was renamed.
    return rename(HostPath(from_game_path).c_str(), HostPath(to_game_path).c_str()) == 0 ||
           errno == ENOENT;
}

bool RemoveFile(std::string_view game_path) {
    return unlink(HostPath(game_path).c_str()) == 0 || errno == ENOENT;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    // "save.dat" gives ".", "/save.dat" gives "/" and "data/save.dat" gives "data".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A temporary file is its file's name, ".", kTemporaryTagLength of kTemporaryLetters and
// kTemporarySuffix.
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporaryTagLength = 8;
constexpr std::string_view kTemporarySuffix = ".tmp";

// A temporary file's name, of any file or (when `of_file` is not empty) of that one.
bool IsTemporaryName(std::string_view name, std::string_view of_file) {
    // The tail is 1 + 8 + 4 = 13 characters: "save.dat.k3x9a0bz.tmp" has 21, which leaves
    // "save.dat" to compare with `of_file`. A name that is nothing but a tail is refused.
    const size_t tail = 1 + kTemporaryTagLength + kTemporarySuffix.size();
    if (name.size() <= tail || !name.ends_with(kTemporarySuffix)) {
        return false;
    }
    if (!of_file.empty() && name.substr(0, name.size() - tail) != of_file) {
        return false;
    }
    const std::string_view tag = name.substr(name.size() - tail, 1 + kTemporaryTagLength);
    return tag[0] == '.' && tag.find_first_not_of(kTemporaryLetters, 1) == std::string_view::npos;
}

// The tags only keep names apart (O_EXCL does the guarding), so one generator seeded once per
// thread serves every write; seeding one for each write cost more than the name.
std::mt19937& TemporaryTagSource() {
    thread_local std::mt19937 source{std::random_device{}()};
    return source;
}

// Creates a new file beside `path` under a name nobody has used yet and opens it for writing.
// O_EXCL | O_NOFOLLOW: whatever already lies under a candidate name (a file, a symbolic or a
// hard link someone planted) is never opened, so no other file can be written through it.
int CreateFreshFileBeside(const std::string& path, std::string& temporary) {
    std::mt19937& random = TemporaryTagSource();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".";
        for (size_t i = 0; i < kTemporaryTagLength; ++i) {
            temporary += kTemporaryLetters[random() % (sizeof(kTemporaryLetters) - 1)];
        }
        temporary += kTemporarySuffix;
        const int fd =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already in use is worth another try; any other error would come back with
        // every tag.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool SyncFolderOf(const std::string& path) {
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // EINVAL: a file system that cannot flush a folder, where the rename is all there is.
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    return close(fd) == 0 && synced;
}
}  // namespace

bool AppendToFile(std::string_view game_path, std::string_view bytes) {
    // O_NOFOLLOW: a link planted under the log's name is refused rather than written through.
    const int fd = open(HostPath(game_path).c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool ok = WriteAll(fd, bytes);
    // close comes first in the condition so that the descriptor is released even when the write
    // failed.
    return close(fd) == 0 && ok;
}

int RemoveStaleTemporaryFiles(std::string_view folder_game_path, std::string_view of_file) {
    const std::string folder = HostPath(folder_game_path);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        // Only regular files are removed, and links are not followed. Working through dirfd keeps
        // the check and the removal in the folder being listed, even if its path changes
        // meanwhile.
        if (IsTemporaryName(entry->d_name, of_file) &&
            fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    closedir(dir);
    return removed;
}

bool ReplaceFile(std::string_view game_path, std::string_view bytes) {
    const std::string path = HostPath(game_path);
    std::string temporary;
    const int fd = CreateFreshFileBeside(path, temporary);
    if (fd < 0) {
        return false;
    }
    // The bytes are flushed before the rename; otherwise a crash could leave the file's name on
    // content that never reached the disk.
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself only lasts a crash once the folder's entry is on disk.
    return SyncFolderOf(path);
}

bool ReplaceFileUnlessSame(std::string_view game_path, std::string_view bytes) {
    InputFile file;
    std::string held;
    // The new content's size serves as the limit, so a longer file is known to differ without
    // being read. A missing or unreadable file falls through to the replacement.
    if (file.Open(game_path) && ReadWholeFile(file, bytes.size(), held) == ReadResult::kRead &&
        held == bytes) {
        return true;
    }
    return ReplaceFile(game_path, bytes);
}

}  // namespace platform
