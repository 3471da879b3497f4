#include "platform/file_dialog.h"

namespace platform {
namespace {
FileDialogBackend* g_backend = nullptr;
}

bool ChooseFileToOpen(const FileDialogRequest& request, std::string& chosen) {
    return g_backend != nullptr && g_backend->ChooseFileToOpen(request, chosen);
}

void SetFileDialogBackend(FileDialogBackend* backend) {
    g_backend = backend;
}

}  // namespace platform
