// Reading picture files into pictures and alpha planes, from an archive or from the
// work folder on disk.
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/arc_file.h"
#include "core/engine_globals.h"
#include "core/engine_log.h"
#include "core/game_path.h"
#include "graphics/alpha_map.h"
#include "graphics/dib.h"
#include "platform/file_system.h"

bool CDIB::IsPngName(const char* name) {
    const std::string_view extension = core::ExtensionOf(name);
    return extension.size() >= 3 && strncasecmp(extension.data(), "png", 3) == 0;
}

// A loaded picture is refused by ReadFromMemory, after the name was looked up and taken as
// the file name: an absent name answers 1, a present one 4.
int CDIB::Read(const char* name, CArcFile* reader) {
    const int is_bmp = IsPngName(name) ? 0 : 1;
    if (reader) {
        uint32_t size = 0;
        if (!reader->GetFileSize(name, &size)) {
            return kDibNoStore;
        }
        SetFileName(name);
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
        if (!buffer || !reader->ReadFile(name, buffer.get(), size)) {
            return kDibNoStore;
        }
        const int result = ReadFromMemory(buffer.get(), size, is_bmp);
        if (result == kDibBadBmp) {
            GetEngineLog().Printf("CDIB::Readで無効なフォーマットのファイル %s", name);
        }
        return result;
    }
    if (!core::IsNameInsideFolder(name)) {
        return kDibNoStore;
    }
    platform::InputFile file;
    if (!file.Open(GetEngineGlobals().work_dir + name)) {
        return kDibNoStore;
    }
    const uint64_t size = file.Size();
    if (size > INT_MAX) {
        return kDibNoStore;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
    if (!buffer || file.ReadAt(0, buffer.get(), size) != size) {
        return kDibNoStore;
    }
    SetFileName(name + core::FileNameStart(name));
    return ReadFromMemory(buffer.get(), size, is_bmp);
}

int CAlphaMap::LoadFromFile(const char* name, CArcFile* reader) {
    CDIB picture;
    if (picture.Read(name, reader) != 0) {
        return 1;
    }
    return CreateFromRGB(picture.GetBits(), picture.GetWidth(), picture.GetHeight(),
                         picture.GetStride());
}
