// The application's small utilities, each handing over to its one implementation.
#include "app/game_app.h"
#include "core/clipboard_text.h"
#include "core/hit_test.h"
#include "core/now_text.h"
#include "core/number_text.h"
#include "core/open_file_dialog.h"
#include "graphics/grey_scale.h"
#include "platform/text_encoding.h"

namespace {
// The file buffer every caller of the open-file dialog passes.
constexpr size_t kFileBufferSize = 260;
}  // namespace

int CGameApp::PointInRect(int x, int y, int left, int top, int width, int height) {
    return core::PointInRect(x, y, left, top, width, height);
}

// Answers 0 for null text. Only the first byte is tested, so `text` must point at the start of a
// character: in Shift-JIS a trail byte can have the value of a lead byte.
int CGameApp::IsLeadByte(const char* text) {
    return text != nullptr && platform::IsSjisLeadByte(text[0]) ? 1 : 0;
}

// A negative size becomes 0 before the cast; cast directly, -1 would turn into the largest size_t
// and remove the bound on `out`.
int CGameApp::NumberToText(char* out, int size, int value, int full_width, int grouping) {
    return core::NumberToText(out, size > 0 ? static_cast<size_t>(size) : 0, value, full_width,
                              grouping);
}

int CGameApp::GetNowText(char* out, int size) {
    return core::GetNowText(out, size > 0 ? static_cast<size_t>(size) : 0);
}

// A null surface answers 1 and nothing is converted.
int CGameApp::GreyScale(CDirectDrawSurface* surface) {
    return surface != nullptr ? core::GreyScale(*surface) : 1;
}

int CGameApp::CopyToClipboard(WindowHandle, const char* text) {
    return core::CopyToClipboard(text);
}

// `file` must point to at least kFileBufferSize bytes, because the size is assumed here rather
// than passed in.
int CGameApp::OpenFileDialog(WindowHandle, char* file, const char* filter, const char* title,
                             const char* default_extension, const char* sub_folder) {
    return core::OpenFileDialog(file, kFileBufferSize, filter, title, default_extension,
                                sub_folder);
}
