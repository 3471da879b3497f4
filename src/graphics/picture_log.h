// The engine-log lines of the picture code.
#pragma once

namespace graphics {

// One engine-log line about a picture that was refused or could not be written.
void LogBadPicture(const char* what);

}  // namespace graphics
