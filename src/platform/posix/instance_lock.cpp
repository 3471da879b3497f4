#include "platform/instance_lock.h"
#include "platform/dev_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string LockPath(std::string_view name, const std::string& folder) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path.append(name);
    path += ".lock";
    return path;
}

// The shared fallback folder is only used when it is a real folder that this user alone owns.
bool IsPrivateFolder(const std::string& folder) {
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 0077) == 0;
}

}  // namespace

std::string InstanceLock::DefaultFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        return runtime;
    }
    const std::string folder = "/tmp/sorvelt-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);  // an existing one is checked below like a new one
    if (!IsPrivateFolder(folder)) {
        DevLog(LogLevel::kWarning, LogChannel::kPlatform,
               "lock folder %s is not this user's own; not used", folder.c_str());
        return {};
    }
    return folder;
}

bool InstanceLock::IsHeld(std::string_view name, const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    const int fd = open(LockPath(name, folder).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    // A shared probe: two programs testing at once never see each other as the holder.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

InstanceLock::Result InstanceLock::TryAcquire(std::string_view name, const std::string& folder) {
    Release();
    if (folder.empty()) {
        return Result::kUnavailable;
    }
    const std::string path = LockPath(name, folder);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        DevLog(LogLevel::kWarning, LogChannel::kPlatform, "lock %s: %s", path.c_str(),
               std::strerror(errno));
        return Result::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (!held) {
            DevLog(LogLevel::kWarning, LogChannel::kPlatform, "lock %s: %s", path.c_str(),
                   std::strerror(errno));
        }
        close(fd);
        return held ? Result::kHeldElsewhere : Result::kUnavailable;
    }
    fd_ = fd;
    return Result::kAcquired;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        close(fd_);  // closing the only descriptor drops the lock
        fd_ = -1;
    }
}

}  // namespace platform
