// The log lines of the picture code: the engine log's line, and a warning in the developer's
// log on the graphics channel.
#pragma once

namespace graphics {

// One line about a picture that was refused or could not be written (Shift-JIS).
void LogBadPicture(const char* what);

}  // namespace graphics
