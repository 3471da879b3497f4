// The application's picture loaders over the picture archives.
#include "app/game_app.h"
#include "core/arc_file.h"
#include "graphics/alpha_map.h"
#include "graphics/dib.h"
#include "graphics/direct_draw_surface.h"

namespace {

constexpr char kBadPicture[] = "画像ファイルを読み込めませんでした";

}  // namespace

void CGameApp::ReportPictureFailure(const char* name, const CArcFile* archive) {
    // A missing picture is the script's business; one that is there but cannot be decoded
    // (damaged, refused as too large, of a format the reader does not take) is logged.
    if (archive != nullptr && archive->Find(name) != nullptr) {
        error_log_.ReportName(kBadPicture, name);
    }
}

int CGameApp::LoadDib(const char* name, CDIB* image, CArcFile* archive) {
    image->Release();
    CArcFile* from = archive ? archive : FindPictureArchive(name);
    if (image->Read(name, from) != kDibOk) {
        ReportPictureFailure(name, from);
    }
    return 1;
}

int CGameApp::LoadSurface(const char* name, CDirectDrawSurface* surface, CArcFile* archive) {
    if (surface->GetSurface()) {
        surface->Release();
    }
    CArcFile* from = archive ? archive : FindPictureArchive(name);
    if (surface->Load(name, from) != 0) {
        ReportPictureFailure(name, from);
    }
    return 1;
}

int CGameApp::LoadAlphaMap(const char* name, CAlphaMap* plane, CArcFile* archive) {
    plane->Destroy();
    CArcFile* from = archive ? archive : FindPictureArchive(name);
    plane->LoadFromFile(name, from);
    if (plane->IsEmpty()) {
        ReportPictureFailure(name, from);
    }
    return 1;
}
