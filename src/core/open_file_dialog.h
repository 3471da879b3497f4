// Choosing a file to open, for the debug viewers.
#pragma once

#include <cstddef>

namespace core {

// Asks the desktop for a file to open, starting in the current folder's sub-folder, with a
// filter of pairs of zero-ended texts (description, patterns) ended by an empty text, a title
// and a default extension (all Shift-JIS). 1 when a file was chosen: its path, in Shift-JIS,
// is in `file` (at most size bytes with the zero). 0 when nothing was chosen or the path does
// not fit; `file` is then left as it was.
int OpenFileDialog(char* file, size_t size, const char* filter, const char* title,
                   const char* default_extension, const char* sub_folder);

}  // namespace core
