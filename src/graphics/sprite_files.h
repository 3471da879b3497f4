// What the sprite animations ask of the game's file loader: a whole file read from an archive
// slot, and a picture loaded into a surface. The application implements it (its operations
// have these very signatures); tests may too.
#pragma once

#include <cstdint>

class CArcFile;
class CDirectDrawSurface;

namespace graphics {

class SpriteFiles {
  public:
    // Frees *buffer, then reads the whole file into a new buffer that the caller releases with
    // FreeBuffer. 1 read; 0 after a log line.
    virtual int LoadFile(const char* name, int slot, uint8_t** buffer, uint32_t* size) = 0;
    virtual int FreeBuffer(uint8_t** buffer) = 0;
    // Empties the surface, then loads the picture into it from the given archive, or from the
    // picture archive holding the name when none is given. The surface itself shows whether
    // the read succeeded.
    virtual int LoadSurface(const char* name, CDirectDrawSurface* surface, CArcFile* archive) = 0;

  protected:
    ~SpriteFiles() = default;
};

}  // namespace graphics
