// A file service that never touches the disk, for the fuzz targets and benchmarks: every
// file asked for is the one byte buffer it was given (none when it was given none), every
// picture loader empties its target and loads nothing (a benchmark may load its own), and no
// path is ever made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/error_log.h"
#include "graphics/alpha_map.h"
#include "graphics/dib.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/sprite_files.h"
#include "script/game_services.h"

namespace testing_support {

class MemoryFiles : public script::FileService, public graphics::SpriteFiles {
  public:
    MemoryFiles() = default;
    // Every name reads as these `size` bytes, which must outlive the service.
    MemoryFiles(const uint8_t* data, size_t size) : data_(data), size_(size), has_file_(true) {}

    int LoadFile(const char*, int, uint8_t** buffer, uint32_t* size) override {
        if (!has_file_) {
            return 0;
        }
        FreeBuffer(buffer);
        *buffer = new uint8_t[size_ + 1]();
        if (size_ != 0) {
            std::memcpy(*buffer, data_, size_);
        }
        *size = static_cast<uint32_t>(size_);
        return 1;
    }
    int FreeBuffer(uint8_t** buffer) override {
        delete[] * buffer;
        *buffer = nullptr;
        return 1;
    }
    int FileExists(const char*, int) override { return has_file_ ? 1 : 0; }
    int IsArchiveMode() const override { return 1; }
    int LoadSurface(const char*, CDirectDrawSurface* surface, CArcFile*) override {
        surface->Release();
        return 1;
    }
    int LoadDib(const char*, CDIB* image, CArcFile*) override {
        image->Release();
        return 1;
    }
    int LoadAlphaMap(const char*, CAlphaMap* plane, CArcFile*) override {
        plane->Destroy();
        return 1;
    }
    const std::string& GetInstallFolder() const override { return folder_; }
    int MakeInstallPath(const char*, int, char*) const override { return 0; }
    const std::string& GetWriteFolder() const override { return folder_; }
    int MakeWritePath(const char*, int, char*) const override { return 0; }
    int MakeFolder(const char*) const override { return 0; }
    CErrorLog& GetErrorLog() override { return log_; }

  private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool has_file_ = false;
    std::string folder_ = "/nonexistent/";
    CErrorLog log_;
};

}  // namespace testing_support
