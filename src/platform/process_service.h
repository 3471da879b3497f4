// One replaceable process-wide service: the clock, the timer queue, the window system, the
// local time, the clipboard and the file dialog each have one object that the whole program
// asks, a default made on first use, and a scoped override through which tests (and the
// program's entry, for the real window system) install their own.
//
// A service declares its default next to its interface:
//     template <> Clock& ProcessService<Clock>::Default();
// and defines it in its source file. Reads and installs are atomic, so a service may be read
// from the timer thread while the window thread installs another.
#pragma once

#include <atomic>

namespace platform {

template <typename Service>
class ProcessService {
  public:
    // The installed service, else the default.
    static Service& Get() {
        Service* service = installed_.load(std::memory_order_acquire);
        return service != nullptr ? *service : Default();
    }
    // Installs `service` (null: the default again) and answers the one installed before
    // (null: the default). The caller keeps ownership.
    static Service* Install(Service* service) {
        return installed_.exchange(service, std::memory_order_acq_rel);
    }

  private:
    static Service& Default();
    static inline std::atomic<Service*> installed_{nullptr};
};

// Installs a service for the lifetime of a scope, then puts back what was there before.
template <typename Service>
class ScopedService {
  public:
    explicit ScopedService(Service& service)
        : previous_(ProcessService<Service>::Install(&service)) {}
    ~ScopedService() { ProcessService<Service>::Install(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

  private:
    Service* previous_;
};

}  // namespace platform
