// Reads an arbitrary list file of the CG gallery and of the scene replay: every kept text ends
// inside its field, and nothing lands outside the pages of the grid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_log.h"
#include "fuzz_check.h"
#include "screens/extra_list.h"

namespace {

// Hands the fuzz input out as every file it is asked for.
class InputFiles final : public script::FileService {
  public:
    InputFiles(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int LoadFile(const char*, int, uint8_t** buffer, uint32_t* size) override {
        FreeBuffer(buffer);
        *buffer = new uint8_t[size_ + 1]();
        std::memcpy(*buffer, data_, size_);
        *size = static_cast<uint32_t>(size_);
        return 1;
    }
    int FreeBuffer(uint8_t** buffer) override {
        delete[] * buffer;
        *buffer = nullptr;
        return 1;
    }
    int FileExists(const char*, int) override { return 1; }
    int IsArchiveMode() const override { return 1; }
    int LoadSurface(const char*, CDirectDrawSurface*, CArcFile*) override { return 1; }
    int LoadDib(const char*, CDIB*, CArcFile*) override { return 1; }
    int LoadAlphaMap(const char*, CAlphaMap*, CArcFile*) override { return 1; }
    const std::string& GetInstallFolder() const override { return folder_; }
    int MakeInstallPath(const char*, int, char*) const override { return 0; }
    const std::string& GetWriteFolder() const override { return folder_; }
    int MakeWritePath(const char*, int, char*) const override { return 0; }
    int MakeFolder(const char*) const override { return 0; }
    CErrorLog& GetErrorLog() override { return log_; }

  private:
    const uint8_t* data_;
    size_t size_;
    std::string folder_ = "/nonexistent/";
    CErrorLog log_;
};

template <class List>
void ReadAndCheck(InputFiles& files, bool picture_kinds) {
    static List list;
    Check(screens::ReadExtraList(files, "list.csv", picture_kinds, list) == 1);
    for (const auto& page : list.pages) {
        for (const auto& entry : page) {
            Check(strnlen(entry.title, screens::kExtraTextSize) < screens::kExtraTextSize);
            Check(entry.kind == screens::kFlagEntry || (picture_kinds && entry.kind == 1));
            for (const auto& name : entry.names) {
                Check(strnlen(name, screens::kExtraTextSize) < screens::kExtraTextSize);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputFiles files(data, size);
    ReadAndCheck<screens::SExtraList<15, 64>>(files, true);
    ReadAndCheck<screens::SExtraList<12, 20>>(files, false);
    return 0;
}
