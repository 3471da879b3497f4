// Program-wide named locks that tell whether a program of the installation runs, in place of
// named mutexes.
//
// A lock is an flock on the file NAME.lock in the runtime folder. Taking it tests and takes it
// in one step, so two programs starting together can never both get it, and the system drops
// it when its holder ends in any way, a crash included.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class InstanceLock {
  public:
    enum class Result {
        kAcquired,
        kHeldElsewhere,
        // The runtime folder or the lock file cannot be used; nothing is held.
        kUnavailable,
    };

    // $XDG_RUNTIME_DIR, else a folder /tmp/sorvelt-UID of the user's own (made when missing,
    // refused when it belongs to anyone else or is a link).
    static std::string DefaultFolder();

    // True when another holder has the lock `name` now. A lock file that does not exist is
    // not held; nothing is created.
    static bool IsHeld(std::string_view name, const std::string& folder = DefaultFolder());

    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock `name` without waiting; a lock already held by this object is released
    // first.
    Result TryAcquire(std::string_view name, const std::string& folder = DefaultFolder());
    void Release();
    bool IsAcquired() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace platform
