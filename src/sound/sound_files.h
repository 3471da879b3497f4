// What a sound channel asks of the game: whole files of the sound archive (the patch archive
// behind it) and the sound manager through which buffers are made. The game application
// provides it; tests may too.
#pragma once

#include <cstdint>
#include <vector>

class CSoundManager;

class CSoundFiles {
  public:
    // 1 with the whole file in bytes; 0 when it cannot be read (the loader has logged it).
    virtual int LoadSound(const char* name, std::vector<uint8_t>& bytes) = 0;
    virtual CSoundManager& GetSoundManager() = 0;

  protected:
    ~CSoundFiles() = default;
};
