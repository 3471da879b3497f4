// What the script layer asks of the game application: the file services that every reader of
// game data goes through, and the game's shared objects that the game main object and the
// message drawing task work with. The application implements both; tests may too.
#pragma once

#include <cstdint>
#include <string>

#include "sound/sound_files.h"

class CAlphaMap;
class CArcFile;
class CDIB;
class CDirectDrawSurface;
class CDraw;
class CDrawMessage;
class CErrorLog;
class CEventCgList;
class CGameMain;
class CMessageText;
class CImageAliasTable;
class CNameList;
class CObjectControl;
class CSpriteAnime;
class CTaskList;

namespace script {

class MoviePlayer;
class SceneTransitions;

class FileService {
  public:
    // Frees *buffer, then reads the whole file into a new zero-filled buffer that the caller
    // releases with FreeBuffer. 1 read; 0 after a log line.
    virtual int LoadFile(const char* name, int slot, uint8_t** buffer, uint32_t* size) = 0;
    virtual int FreeBuffer(uint8_t** buffer) = 0;
    virtual int FileExists(const char* name, int slot) = 0;
    // 1 when data files are read from the archives.
    virtual int IsArchiveMode() const = 0;
    // Picture loaders: each empties its target first, then reads the picture from the given
    // archive, or from the picture archive holding the name when none is given. Always 1:
    // the target itself shows whether the read succeeded.
    virtual int LoadSurface(const char* name, CDirectDrawSurface* surface, CArcFile* archive) = 0;
    virtual int LoadDib(const char* name, CDIB* image, CArcFile* archive) = 0;
    virtual int LoadAlphaMap(const char* name, CAlphaMap* plane, CArcFile* archive) = 0;
    // The install folder, ending with a separator.
    virtual const std::string& GetInstallFolder() const = 0;
    // Install folder + name; 0 and an empty text when the name would leave the install folder
    // or the path does not fit.
    virtual int MakeInstallPath(const char* name, int size, char* out) const = 0;
    // The folder the game writes its save files and "sys" files in, ending with a separator:
    // the install folder, or the user's data folder when the install folder cannot be written.
    virtual const std::string& GetWriteFolder() const = 0;
    // Write folder + name; 0 and an empty text when the name would leave the folder or the
    // path does not fit.
    virtual int MakeWritePath(const char* name, int size, char* out) const = 0;
    // Creates write folder + name (an existing folder is no error); 0 when the name would
    // leave the folder or the folder cannot be made.
    virtual int MakeFolder(const char* name) const = 0;
    // Where failures of reading and writing are logged.
    virtual CErrorLog& GetErrorLog() = 0;

  protected:
    ~FileService() = default;
};

class GameServices : public FileService, public CSoundFiles {
  public:
    virtual CEventCgList& GetEventCgList() = 0;
    // 1 whilst the panic screen shows: every sound channel is then muted.
    virtual int IsPanicShown() const = 0;
    // 1: full screen, 0: a window.
    virtual void SetWindowMode(int fullscreen) = 0;
    virtual CTaskList& GetTaskList() = 0;
    virtual CDraw& GetDraw() = 0;
    virtual CGameMain& GetGameMain() = 0;
    virtual CDrawMessage& GetDrawMessage() = 0;
    virtual CMessageText& GetMessageText() = 0;
    virtual CNameList& GetNameList() = 0;
    virtual CImageAliasTable& GetImageAliases() = 0;
    virtual const CObjectControl& GetObjectControl() const = 0;
    virtual MoviePlayer& GetMoviePlayer() = 0;
    // The screen transitions of the game and its screens.
    virtual SceneTransitions& GetTransitions() = 0;
    virtual CSpriteAnime& GetSpriteAnime() = 0;
    // The two screen-size surfaces the screens draw their fades with: A the picture a fade
    // ends on, B the screen as it was.
    virtual CDirectDrawSurface& GetWorkSurfaceA() = 0;
    virtual CDirectDrawSurface& GetWorkSurfaceB() = 0;
    // The return to the title: ends, without returning to their owner, the screens that may
    // be open over the game, and then opens the screen play came from by its scene mode
    // (0 the title, 1 to 4 the extra mode that started the scenario).
    virtual void AbortGameScreens() = 0;
    virtual void OpenReturnScreen(int scene_mode) = 0;
    // The save/load screen (save or load mode) and the configuration over the game, with the
    // game main object as owner and CGameMain::OnScreenReturn as callback. The save/load
    // screen does nothing when it is open; the configuration answers 1 opened, 0 when open.
    static constexpr int kSaveMode = 0;
    static constexpr int kLoadMode = 1;
    virtual void OpenSaveLoad(int mode) = 0;
    virtual int OpenConfig() = 0;

  protected:
    ~GameServices() = default;
};

}  // namespace script
