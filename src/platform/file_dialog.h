// The desktop's dialog for choosing a file to open. Only the debug viewers ask for it.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FileDialogFilter {
    std::string description;  // UTF-8, e.g. "Scripts"
    std::string patterns;     // e.g. "*.txt;*.csv"
};

struct FileDialogRequest {
    std::string title;         // UTF-8
    std::string start_folder;  // host path
    std::vector<FileDialogFilter> filters;
    std::string default_extension;  // added to a chosen name that has none
};

class FileDialogBackend {
  public:
    virtual ~FileDialogBackend() = default;
    // Puts the host path of the chosen file into `chosen`; false when nothing was chosen.
    virtual bool ChooseFileToOpen(const FileDialogRequest& request, std::string& chosen) = 0;
};

// Through the installed backend. None of the libraries the program rests on offers such a
// dialog, so without an installed backend nothing is ever chosen.
bool ChooseFileToOpen(const FileDialogRequest& request, std::string& chosen);
// Installs `backend` (null: none). The caller keeps ownership.
void SetFileDialogBackend(FileDialogBackend* backend);

}  // namespace platform
