/*
 * Formats the local clock into the caller's buffer; a four-digit year gives sixteen characters, so
 * 17 bytes hold the text whole.
 */
#include "core/now_text.h"

#include <cstdio>
#include <cstring>

#include "platform/local_time.h"

namespace core {

int GetNowText(char* out, size_t size) {
    if (out == nullptr || size == 0) {
        return 1;
    }
    std::memset(out, 0, size);
    const platform::LocalTime now = platform::ProcessLocalTime().Now();
    std::snprintf(out, size, "%04d/%02d/%02d %02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute);
    return 1;
}

}  // namespace core
