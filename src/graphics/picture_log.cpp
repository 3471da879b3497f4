/*
 * Sends one text to two logs, through "%s" so that percent signs in it print as they are.
 */
#include "graphics/picture_log.h"

#include "core/engine_log.h"
#include "platform/dev_log.h"
#include "platform/text_encoding.h"

namespace graphics {

void LogBadPicture(const char* what) {
    GetEngineLog().Printf("%s", what);
    platform::DevLog(platform::LogLevel::kWarning, platform::LogChannel::kGraphics, "%s",
                     platform::SjisToUtf8(what).c_str());
}

}  // namespace graphics
