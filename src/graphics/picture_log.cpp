#include "graphics/picture_log.h"

#include "core/engine_log.h"

namespace graphics {

void LogBadPicture(const char* what) {
    GetEngineLog().Printf("%s", what);
}

}  // namespace graphics
