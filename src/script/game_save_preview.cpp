// What the save and load screen shows of a save file without loading it: the thumbnail and
// the scene title, each read from the file's fixed front part; and deleting a file.
#include <cstring>
#include <string>

#include "graphics/dib.h"
#include "graphics/direct_draw_surface.h"
#include "platform/dev_log.h"
#include "platform/file_system.h"
#include "script/game_main.h"
#include "script/message_text.h"
#include "script/save_file.h"

namespace {

constexpr int kCaptionSize = 19;
constexpr int kCaptionDx = 80;
constexpr int kCaptionDy = 14;
constexpr int kCaptionHalfWidth = 5;  // a byte of the title is this many pixels of half its width

// Opens the file and reads `length` bytes at `offset`; false when it does not open or is
// shorter than that, with a log line.
bool ReadSavePart(const char* path, const char* name, uint64_t offset, void* out, size_t length) {
    platform::InputFile file;
    const char* reason = nullptr;
    if (!file.Open(path)) {
        reason = "the file cannot be opened";
    } else if (file.ReadAt(offset, out, length) != length) {
        reason = "the file is too short";
    }
    if (reason != nullptr) {
        platform::DevLog(platform::LogLevel::kWarning, platform::LogChannel::kScript,
                         "save file %s: not shown: %s", name, reason);
        return false;
    }
    return true;
}

}  // namespace

int CGameMain::DeleteSaveFile(const char* name) {
    char path[core::kPathSize];
    if (SaveFilePath(name, path)) {
        platform::RemoveFile(path);
    }
    return 1;
}

int CGameMain::DrawSaveThumbnail(const char* name, CDirectDrawSurface* surface, int x, int y, int w,
                                 int h) {
    char path[core::kPathSize];
    CDIB picture;
    if (surface == nullptr || !SaveFilePath(name, path) ||
        picture.Create(script::kThumbnailWidth, script::kThumbnailHeight, 1, 24) != 0) {
        return 0;
    }
    std::string pixels(script::kThumbnailBytes, '\0');
    if (!ReadSavePart(path, name, 0, pixels.data(), pixels.size())) {
        return 0;
    }
    const size_t row = size_t{script::kThumbnailWidth} * 3;
    for (int line = 0; line < script::kThumbnailHeight; ++line) {
        std::memcpy(picture.GetPixelPtr(0, line), pixels.data() + row * static_cast<size_t>(line),
                    row);
    }
    CDirectDrawSurface small;
    // The target's own format: the scaled copy draws only between surfaces of one format.
    small.Create(script::kThumbnailWidth, script::kThumbnailHeight, kSurfaceSystemMemory,
                 surface->GetPixelFormat());
    small.CopyFromDIB(picture);
    surface->StretchBlt(x, y, w, h, &small, 0, 0, script::kThumbnailWidth,
                        script::kThumbnailHeight);
    return 1;
}

int CGameMain::DrawSaveCaption(const char* name, CDirectDrawSurface* surface, int x, int y) {
    char path[core::kPathSize];
    // The scene title with a terminator even when the file's field has none.
    char title[script::kSceneTitleSize + 1] = {};
    if (surface == nullptr || !SaveFilePath(name, path) ||
        !ReadSavePart(path, name, script::save_offset::kSceneTitle, title,
                      script::kSceneTitleSize)) {
        return 0;
    }
    surface->Clear(0, 0, 0);
    surface->GetAlphaMap().Fill(0);
    const int length = static_cast<int>(std::strlen(title));
    app_.GetMessageText().DrawString(title, surface, x - length * kCaptionHalfWidth + kCaptionDx,
                                     y + kCaptionDy, kCaptionSize, 255, 255, 255);
    return 1;
}
