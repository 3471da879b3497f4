// Pictures that every new game and every load reads again (the window frame, the name plates,
// the page-wait icon, the face): each is decoded from its file once, and the game keeps a copy
// of its own that nothing draws into; later reads copy that instead of decoding the file again
// and give the target exactly what the read from the file gave.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CDirectDrawSurface;

namespace script {

class FileService;

class KeptPictures {
  public:
    explicit KeptPictures(FileService& files);
    ~KeptPictures();
    KeptPictures(const KeptPictures&) = delete;
    KeptPictures& operator=(const KeptPictures&) = delete;

    // As FileService::LoadSurface of the picture archive holding the name. The last
    // kMaxKept pictures read are kept.
    static constexpr size_t kMaxKept = 8;
    void LoadInto(const char* name, CDirectDrawSurface* target);
    // Frees every copy (the game has ended).
    void Clear();

  private:
    CDirectDrawSurface* Find(const char* name);

    FileService& files_;
    std::vector<std::unique_ptr<CDirectDrawSurface>> kept_;
};

}  // namespace script
