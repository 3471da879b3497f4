// The desktop's dialog for choosing a file to open. Only the debug viewers ask for it.
#pragma once

#include <string>
#include <vector>

#include "platform/process_service.h"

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

// None of the libraries the program rests on offers such a dialog, so the default backend
// never chooses anything; a scope may install another.
template <>
FileDialogBackend& ProcessService<FileDialogBackend>::Default();
using ScopedFileDialog = ScopedService<FileDialogBackend>;

// Through the process's backend.
inline bool ChooseFileToOpen(const FileDialogRequest& request, std::string& chosen) {
    return ProcessService<FileDialogBackend>::Get().ChooseFileToOpen(request, chosen);
}

}  // namespace platform
