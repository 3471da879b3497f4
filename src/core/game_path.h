// Shift-JIS names and paths as the game writes them: "\" or "/" separate folders, and the
// second byte of a double-byte character is never a separator nor a letter to fold.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The size of a path buffer of the game, its terminating NUL included.
inline constexpr size_t kPathSize = 260;

// The name with every single-byte A to Z made a to z; double-byte characters stay as they are.
std::string NormalizeName(std::string_view name);

// True when the name may be joined to a folder without leaving it: not empty, not absolute
// (no leading separator, no drive letter) and without a ".." component.
bool IsNameInsideFolder(std::string_view name);

// Offset just after the last folder separator (0 when there is none).
size_t FileNameStart(std::string_view path);

// The file name's extension without the dot, empty when there is none.
std::string_view ExtensionOf(std::string_view path);

// True when the path's extension is `extension`, letters compared without case; an empty
// `extension` matches a path without one.
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace core
