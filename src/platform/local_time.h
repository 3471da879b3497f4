// Local wall-clock time, for the time stamps that the player reads (log lines, file dates).
//
// Everything that shows a date asks the process local-time source, which is the system's
// time zone unless a test installs a fixed source in its place.
#pragma once

#include <cstdint>

#include "platform/process_service.h"

namespace platform {

struct LocalTime {
    int year = 0;             // e.g. 2024
    int month = 0;            // 1 to 12
    int day = 0;              // 1 to 31
    int weekday = 0;          // 0 Sunday to 6 Saturday
    int hour = 0;             // 0 to 23
    int minute = 0;           // 0 to 59
    int second = 0;           // 0 to 60
    int daylight_saving = 0;  // 1 while summer time is in force, else 0
};

class LocalTimeSource {
  public:
    virtual ~LocalTimeSource() = default;
    virtual LocalTime Now() = 0;
    // A moment given in seconds since 1970-01-01 UTC, as local time.
    virtual LocalTime FromUnixSeconds(int64_t seconds) = 0;
};

// The system's clock and time zone.
class SystemLocalTime final : public LocalTimeSource {
  public:
    LocalTime Now() override;
    LocalTime FromUnixSeconds(int64_t seconds) override;
};

// A clock standing still at a given moment; conversions use UTC so results are the same on
// every machine.
class FixedLocalTime final : public LocalTimeSource {
  public:
    explicit FixedLocalTime(const LocalTime& now) : now_(now) {}
    LocalTime Now() override { return now_; }
    LocalTime FromUnixSeconds(int64_t seconds) override;
    void Set(const LocalTime& now) { now_ = now; }

  private:
    LocalTime now_;
};

// The process source: the system's unless a scope installed another.
template <>
LocalTimeSource& ProcessService<LocalTimeSource>::Default();
inline LocalTimeSource& ProcessLocalTime() {
    return ProcessService<LocalTimeSource>::Get();
}
using ScopedLocalTime = ScopedService<LocalTimeSource>;

}  // namespace platform
