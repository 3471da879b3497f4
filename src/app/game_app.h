// The game's one application object, on the engine base.
//
// It owns every manager, screen and table of the game as a member, the seven archive readers
// and the work surfaces; it holds the installation values read at start-up and offers every
// subsystem the whole-file loader and the path helpers. All data files are read from the
// archives. Its main loop replaces the engine's: the start-up checks, the initialisation, the
// frame loop with the quit question, and the shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/klv_app.h"
#include "core/arc_file.h"
#include "core/archive_slots.h"
#include "core/error_log.h"
#include "core/game_path.h"
#include "core/key_config.h"
#include "effects/effect_object_manager.h"
#include "effects/movie_dx_show.h"
#include "effects/movie_host.h"
#include "effects/snow_effect.h"
#include "effects/transition_set.h"
#include "effects/weather_effects.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/sprite_anime.h"
#include "graphics/sprite_files.h"
#include "graphics/text_renderer.h"
#include "platform/instance_lock.h"
#include "screens/config.h"
#include "screens/history.h"
#include "screens/mode_cg.h"
#include "screens/mode_remix.h"
#include "screens/mode_scene.h"
#include "screens/mode_sound.h"
#include "screens/panic_manager.h"
#include "screens/save_load.h"
#include "screens/system_button_manager.h"
#include "screens/tarot.h"
#include "screens/time_wait.h"
#include "screens/title.h"
#include "screens/yes_no_manager.h"
#include "script/draw_message.h"
#include "script/event_cg_list.h"
#include "script/game_main.h"
#include "script/game_services.h"
#include "script/image_alias_table.h"
#include "script/kidoku_manager.h"
#include "script/message_text.h"
#include "script/name_list.h"
#include "script/object_control.h"
#include "script/script_parser.h"
#include "script/variable_manager.h"
#include "sound/sound_manager.h"
#include "viewers/debug_viewers.h"

class CAlphaMap;
class CDIB;
class CDirectDrawSurface;

class CGameApp : public CKLVApp,
                 public script::GameServices,
                 public effects::MovieHost,
                 public graphics::SpriteFiles {
  public:
    // Where the installation's values live.
    static constexpr char kInstallKey[] = "Software\\Fernquill\\Sorvelt";
    static constexpr size_t kPathSize = core::kPathSize;

    // The names of the launcher's lock and of the game's own.
    static constexpr char kLauncherLock[] = "SORVELT_menu";
    static constexpr char kGameLock[] = "SORVELT_app";
    static constexpr int kGameWidth = 1024;
    static constexpr int kGameHeight = 768;

    CGameApp();
    ~CGameApp() override;

    // Start-up and shutdown.
    // 1 when this program may run: no launcher runs and no other game; the game's lock is
    // then held until Shutdown or the end of the program. 0 after a message box.
    int CheckSingleInstance();
    // The game's frame loop with its start-up before it and its shutdown after it. Answers 0.
    int MainLoop() override;
    // The start-up work of the main loop, in the game's order. Answers 1.
    int Initialize();
    // Stores the state; 1 asks the player whether to quit.
    void SetQuitState(int state);
    int GetQuitState() const { return quit_state_; }
    // A close request (the window's close box, the quit action, the screens' quit buttons):
    // 0 ignored while a question is open, 1 asked.
    int RequestClose();
    // Leaves full screen, releases the game's lock and the work surfaces, ends the game,
    // destroys the main window and posts the quit message. Answers 1.
    int Shutdown();
    // The panic screen's shown flag; nothing in the game shows it.
    int IsPanicShown() const override { return panic_.IsShown(); }
    // Full screen when asked for, and also when the desktop is exactly the game's size while
    // the game runs in a window; otherwise a window.
    void SetWindowMode(int fullscreen) override;
    // A window goes to full screen as SetWindowMode(1) does; full screen goes to a window.
    void ToggleWindowMode();
    void GetGameSize(int* width, int* height) const;

    // Installation and archives.
    // Reads the nine installation values; 0 after a message box when any is missing.
    int ReadInstallInfo(int);
    // The install folder when it can be written, else the user's data folder for the game.
    void ChooseWriteFolder();
    void CreateArchives();
    void DeleteArchives();
    // Opens one slot's archive with its cache off; logs a missing or damaged archive. Returns 1.
    int OpenArchive(int slot, const char* path, const char* key);
    // Opens slots 0 to 6 from the installation's paths. Returns 1.
    int OpenArchives();
    int IsArchiveMode() const override { return archive_mode_; }
    void SetArchiveMode(int mode) { archive_mode_ = mode; }
    CArcFile* GetArchive(int slot);
    // The picture archive holding the name, else the second one, else the patch archive.
    CArcFile* FindPictureArchive(const char* name);
    // The modification time of that slot's archive as "2024/ 3/ 9(土) 07:05"; 0 and
    // "ファイル実行" when none was recorded.
    int GetArchiveTimeText(int slot, char* out, int size) const;
    void ClearArchiveTimes();

    // Loading.
    // Frees *buffer, then reads the whole file into a new zero-filled buffer that the caller
    // releases with FreeBuffer. 1 read; 0 after a log line.
    int LoadFile(const char* name, int slot, uint8_t** buffer, uint32_t* size) override;
    int FreeBuffer(uint8_t** buffer) override;
    uint32_t GetFileSize(const char* name, int slot);
    int FileExists(const char* name, int slot) override;
    // A whole file of the sound archive, or of the patch archive when the sound archive does
    // not hold it.
    int LoadSound(const char* name, std::vector<uint8_t>& bytes) override;
    CSoundManager& GetSoundManager() override { return sound_; }
    CEventCgList& GetEventCgList() override { return event_cgs_; }
    // Fills the key table from "system2.lib"; a missing table leaves every slot without an
    // action. Returns 1.
    int LoadKeyTable();
    // Hands "system1.lib" to the system button bar; a missing table leaves the bar without
    // buttons. Returns 1.
    int LoadButtonTable();

    // Input. Mouse buttons, the wheel and keys go into input slots, whose actions the key
    // table gives; a few window-management messages are answered here too.
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
    int OnInput(int slot, int pressed);
    // Carries out system action `id` (1 to 28) on release: 1 acted, 0 ignored (a press, an
    // open yes/no box, an unknown id). The system button bar calls it for its buttons.
    int DoAction(int id, int pressed);
    // Drops the key presses and the left and right button releases still waiting, all but
    // the first waiting `own_release` (WM_LBUTTONUP or WM_RBUTTONUP after a press of that
    // button; 0 spares nothing): the release of the press being handled.
    void FlushInput(uint32_t own_release);
    // Reads a ".lib" table from the library archive, descrambles it and hands it to `parse`.
    // A missing table shows "<name> がありません。" and is skipped. Returns 1.
    int LoadLibTable(const char* name, const std::function<void(const char*, int)>& parse);
    // Picture loaders: each empties its target first, then reads the picture from the given
    // archive, or from FindPictureArchive's choice when none is given. Always 1: the target
    // itself shows whether the read succeeded. A picture the archive holds but that cannot be
    // read is logged.
    int LoadDib(const char* name, CDIB* image, CArcFile* archive) override;
    int LoadSurface(const char* name, CDirectDrawSurface* surface, CArcFile* archive) override;
    int LoadAlphaMap(const char* name, CAlphaMap* plane, CArcFile* archive) override;

    // Paths and names. Outputs are zero-filled to their size and cut where a character starts.
    int GetInstallPath(char* out, int size) const;
    // Install folder + name; 0 and an empty text when the name would leave the install folder
    // or the path does not fit.
    int MakeInstallPath(const char* name, int size, char* out) const override;
    // Creates install folder + name (an existing folder is no error); 0 when the name would
    // leave the install folder or the folder cannot be made.
    int MakeFolder(const char* name) const override;
    static int GetFileName(const char* path, char* out, int size);
    static int GetExtension(const char* path, char* out, int size);
    static int HasExtension(const char* path, const char* extension);
    // 0 when "movie.ini" exists in the install folder, else 1.
    int IsMovieEnabled() const override;
    // The movie player's questions (effects::MovieHost).
    int IsYesNoOpen() const override;
    void SetSwallowMessage(uint32_t message) override;
    platform::Window* GetMessageBoxOwner() override;
    platform::MovieAudioSink* GetMovieAudioSink() override;

    // Utilities of the screens, the script and the viewers (core/hit_test.h and beside it).
    static int PointInRect(int x, int y, int left, int top, int width, int height);
    static int IsLeadByte(const char* text);
    static int NumberToText(char* out, int size, int value, int full_width, int grouping);
    static int GetNowText(char* out, int size);
    static int GreyScale(CDirectDrawSurface* surface);
    static int CopyToClipboard(WindowHandle window, const char* text);
    static int OpenFileDialog(WindowHandle window, char* file, const char* filter,
                              const char* title, const char* default_extension,
                              const char* sub_folder);

    CTaskList& GetTaskList() override { return CKLVApp::GetTaskList(); }
    CDraw& GetDraw() override { return CKLVApp::GetDraw(); }
    CErrorLog& GetErrorLog() override { return error_log_; }
    CKeyConfig& GetKeyConfig() { return key_config_; }
    CKidokuManager& GetReadMarks() { return read_marks_; }
    CGameMain& GetGameMain() override { return *game_main_; }
    CTextRenderer& GetTextRenderer() { return text_renderer_; }
    CMessageText& GetMessageText() override { return message_text_; }
    CNameList& GetNameList() override { return names_; }
    CDrawMessage& GetDrawMessage() override { return draw_message_; }
    const CObjectControl& GetObjectControl() const override { return object_control_; }
    CSpriteAnime& GetSpriteAnime() override { return sprite_anime_; }
    CEasyRain& GetRain() { return rain_; }
    CEasySnow& GetSnow() { return snow_; }
    CEasyLeaf& GetLeaf() { return leaf_; }
    CEffectObjectManager& GetEffectObjects() { return effect_objects_; }
    CSnowEffect& GetSnowEffect() { return snow_effect_; }
    CImageAliasTable& GetImageAliases() override { return image_aliases_; }
    script::MoviePlayer& GetMoviePlayer() override { return movie_; }
    CMovieDxShow& GetMovie() { return movie_; }
    script::SceneTransitions& GetTransitions() override { return transitions_; }
    CTransitionSet& GetTransitionSet() { return transitions_; }
    CScriptParser& GetScriptParser() { return script_parser_; }
    CVariableManager& GetVariableManager() { return variables_; }
    CDirectDrawSurface& GetWorkSurfaceA() override { return work_surface_a_; }
    CDirectDrawSurface& GetWorkSurfaceB() override { return work_surface_b_; }
    void AbortGameScreens() override;
    void OpenReturnScreen(int scene_mode) override;
    void OpenSaveLoad(int mode) override;
    int OpenConfig() override;
    CDirectDrawSurface& GetPanicPicture() { return panic_picture_; }
    CYesNoManager& GetYesNo() { return yes_no_; }
    CTimeWait& GetTimeWait() { return time_wait_; }
    CPanicManager& GetPanic() { return panic_; }
    CTitle& GetTitle() { return title_; }
    CHistory& GetHistory() { return history_; }
    CTarot& GetTarot() { return tarot_; }
    CSaveLoad& GetSaveLoad() { return save_load_; }
    CConfig& GetConfig() { return config_; }
    CModeCg& GetModeCg() { return mode_cg_; }
    CModeScene& GetModeScene() { return mode_scene_; }
    CModeSound& GetModeSound() { return mode_sound_; }
    CModeRemix& GetModeRemix() { return mode_remix_; }
    CSystemButtonManager& GetSystemButtons() { return system_buttons_; }
    CDebugViewers& GetViewers() { return viewers_; }
    const std::string& GetInstallFolder() const override { return install_folder_; }
    const std::string& GetWriteFolder() const override { return write_folder_; }
    int MakeWritePath(const char* name, int size, char* out) const override;
    const std::string& GetArchivePath(int slot) const;
    const std::string& GetMediaType() const { return media_type_; }
    uint32_t GetInstallType() const { return install_type_; }

  private:
    // Logs a picture that `archive` holds but that could not be read.
    void ReportPictureFailure(const char* name, const CArcFile* archive);
    // Which archive a slot reads from: sounds fall back to the patch archive.
    CArcFile* ArchiveForLoad(const char* name, int slot);
    int quit_state_ = 0;
    platform::InstanceLock instance_lock_;
    void* cursor_ = nullptr;
    int screen_width_ = 0;
    int screen_height_ = 0;
    int archive_mode_ = 0;
    CDirectDrawSurface work_surface_a_;
    CDirectDrawSurface work_surface_b_;
    CDirectDrawSurface panic_picture_;

    // The members, in the order they are made. Members are destroyed in the reverse order,
    // so each one outlives everything made after it (the error log outlives every member
    // that reports into it, the sound device every channel).
    CErrorLog error_log_;    // 1
    CKeyConfig key_config_;  // 2
    // 3, the launcher's settings, is not kept: nothing in the game fills or reads them.
    CTextRenderer text_renderer_;                       // 4
    CPanicManager panic_;                               // 5
    CScriptParser script_parser_{*this};                // 6
    CVariableManager variables_{*this};                 // 7
    CMessageText message_text_{*this, text_renderer_};  // 8
    CNameList names_{*this};                            // 9
    CObjectControl object_control_;                     // 10
    CSystemButtonManager system_buttons_{
        *this, variables_, read_marks_,
        [this](int id, int pressed) { return DoAction(id, pressed); },
        [this] { return LoadButtonTable(); }};          // 11
    CKidokuManager read_marks_{*this, script_parser_};  // 12
    CDrawMessage draw_message_{*this};                  // 13
    CYesNoManager yes_no_{*this};                       // 14
    // The movie's sound voice; made when a movie first plays with an output running, and kept
    // until after the movie player is gone.
    std::unique_ptr<platform::MovieAudioSink> movie_audio_;
    CMovieDxShow movie_{*this, *this};  // 15
    CDebugViewers viewers_;             // 16 to 20
    CSpriteAnime sprite_anime_{*this};  // 21: reads through the file loader
    CSoundManager sound_;               // 22: the game's own handle on the sound device
    CTransitionSet transitions_{kGameWidth, kGameHeight};  // 23 to 32
    CTimeWait time_wait_;                                  // 33
    CSnowEffect snow_effect_;                              // 34
    CEasyRain rain_;                                       // 35
    CEasySnow snow_;                                       // 36
    CEasyLeaf leaf_;                                       // 37
    CEffectObjectManager effect_objects_{sprite_anime_};   // 38
    // What the weather commands drive the three weathers through.
    CWeatherEffects weather_{*this, rain_, snow_, leaf_};
    // 39: large (it holds the back log's hundred pages), so it lives on the heap.
    std::unique_ptr<CGameMain> game_main_ = std::make_unique<CGameMain>(
        *this, script_parser_, variables_, read_marks_, system_buttons_, viewers_);
    CTitle title_{*this, variables_, time_wait_, [this] { SetQuitState(1); }};  // 40
    CSaveLoad save_load_{*this, yes_no_, [this] { RequestClose(); }};           // 41
    CConfig config_{*this, [this] { RequestClose(); }};                         // 42
    CHistory history_{*this};                                                   // 43
    CTarot tarot_{*this, yes_no_};                                              // 44
    CModeSound mode_sound_{*this, variables_, title_};                          // 45
    CModeCg mode_cg_{*this, variables_, title_};                                // 46
    CModeScene mode_scene_{*this, variables_, title_};                          // 47
    CModeRemix mode_remix_{*this, variables_, title_, text_renderer_};          // 48
    CEventCgList event_cgs_{*this};                                             // 49
    CImageAliasTable image_aliases_{*this};                                     // 50

    std::unique_ptr<CArcFile> archives_[core::kArchiveSlotCount];
    int64_t archive_times_[core::kArchiveSlotCount] = {};  // seconds since 1970; 0: none
    std::string install_folder_;
    std::string write_folder_;  // the install folder, or the user's data folder
    std::string archive_paths_[core::kArchiveSlotCount];
    std::string media_type_;
    uint32_t install_type_ = 0;
};
