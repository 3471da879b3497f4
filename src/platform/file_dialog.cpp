/*
 * Supplies the fallback file dialog backend, one shared stateless object that reports no choice
 * and leaves `chosen` untouched.
 */
#include "platform/file_dialog.h"

namespace platform {
namespace {

class NoFileDialog final : public FileDialogBackend {
  public:
    bool ChooseFileToOpen(const FileDialogRequest&, std::string&) override { return false; }
};

}  // namespace

template <>
FileDialogBackend& ProcessService<FileDialogBackend>::Default() {
    static NoFileDialog none;
    return none;
}

}  // namespace platform
