#include "graphics/picture_log.h"

namespace graphics {

void LogBadPicture(const char*) {}

}  // namespace graphics
