// The application's picture loaders over the picture archives.
#include "app/game_app.h"
#include "graphics/alpha_map.h"
#include "graphics/dib.h"
#include "graphics/direct_draw_surface.h"

int CGameApp::LoadDib(const char* name, CDIB* image, CArcFile* archive) {
    image->Release();
    image->Read(name, archive ? archive : FindPictureArchive(name));
    return 1;
}

int CGameApp::LoadSurface(const char* name, CDirectDrawSurface* surface, CArcFile* archive) {
    if (surface->GetSurface()) {
        surface->Release();
    }
    surface->Load(name, archive ? archive : FindPictureArchive(name));
    return 1;
}

int CGameApp::LoadAlphaMap(const char* name, CAlphaMap* plane, CArcFile* archive) {
    plane->Destroy();
    plane->LoadFromFile(name, archive ? archive : FindPictureArchive(name));
    return 1;
}
