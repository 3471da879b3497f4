#include "script/kept_pictures.h"

#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "script/game_services.h"

namespace script {

KeptPictures::KeptPictures(FileService& files) : files_(files) {}

KeptPictures::~KeptPictures() = default;

CDirectDrawSurface* KeptPictures::Find(const char* name) {
    for (const auto& kept : kept_) {
        // A copy made in another display format than today's would not be what a read gives.
        if (kept->GetFileName() == name &&
            kept->GetPixelFormat() == GetDirectDrawManager().GetPixelFormatCode()) {
            return kept.get();
        }
    }
    return nullptr;
}

void KeptPictures::LoadInto(const char* name, CDirectDrawSurface* target) {
    if (CDirectDrawSurface* kept = Find(name); kept != nullptr && target->LoadCopyOf(*kept) == 0) {
        return;
    }
    // Read from the file (a failure is reported there, once); a picture read is kept.
    files_.LoadSurface(name, target, nullptr);
    auto copy = std::make_unique<CDirectDrawSurface>();
    if (copy->LoadCopyOf(*target) == 0) {
        std::erase_if(kept_, [&](const auto& kept) { return kept->GetFileName() == name; });
        if (kept_.size() == kMaxKept) {
            kept_.erase(kept_.begin());
        }
        kept_.push_back(std::move(copy));
    }
}

void KeptPictures::Clear() {
    kept_.clear();
}

}  // namespace script
