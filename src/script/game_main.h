// The game main object: the one task that holds the whole state of a running game (script
// position, pictures, windows, choices, sound records, back log, settings) and through which
// the application, the script commands and the screens reach it. Its pass-0 handler steps
// the script; its pass-1 handler draws the scene.
//
// The members keep the game's order. Parts of the game that other subsystems bring (image and
// zoom layers, sound channels, the text engine, screens, transitions, the system button bar,
// read marks, save and system files) are marked where they plug in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_path.h"
#include "core/game_task.h"
#include "graphics/alpha_map.h"
#include "graphics/dib.h"
#include "graphics/direct_draw_surface.h"
#include "script/game_records.h"
#include "script/game_screen.h"
#include "script/game_settings.h"
#include "script/kept_pictures.h"
#include "script/message_text.h"
#include "script/message_window.h"
#include "script/move_manager.h"
#include "script/object_records.h"
#include "script/scene_transitions.h"
#include "script/script_result.h"
#include "script/script_state.h"
#include "sound/sound_process.h"

#include "script/game_services.h"
class CKidokuManager;
class CObjectControl;
class CObjectSurface;
class IWeatherControl;
namespace script {
class SystemButtons;
class ViewerHooks;
class YesNoBox;
}  // namespace script
class CScriptParser;
class CVariableManager;
namespace script {
struct SSaveFile;
}

struct SSurfacePair {
    CDirectDrawSurface frame;  // the window's frame picture
    CDirectDrawSurface page;   // the rendered page, screen size
};

struct SWindowSurfaces {
    SSurfacePair windows[3];
    CDirectDrawSurface choice_area;  // screen size
    CDirectDrawSurface mask_hover[kMaskSlots];
};

class CGameMain : public CGameTask {
  public:
    static constexpr int kWindowCount = 3;
    static constexpr int kSpareSurfaces = 10;
    static constexpr int kMovieSurface = 2;  // the spare surface the movie plays into
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;
    // Script items run in one frame before the stepper yields to the window (a script that
    // loops without waiting must not freeze the program). Real pages run a few hundred.
    static constexpr int kMaxItemsPerFrame = 10000;

    // The scene mode of the collection's own bonus scenarios.
    static constexpr int kCollectionSceneMode = 4;

    // Click states.
    static constexpr int kClickNone = 0;
    static constexpr int kClickHeld = 1;
    static constexpr int kClick = 2;
    static constexpr int kClickDown = 3;

    CGameMain(script::GameServices& app, CScriptParser& parser, CVariableManager& variables,
              CKidokuManager& read_marks, script::SystemButtons& system_buttons,
              script::ViewerHooks& viewers);
    ~CGameMain() override;

    // ---- task protocol
    int OnScreenReturn();
    int OnMessage(WindowHandle window, uint32_t message, uintptr_t wparam,
                  intptr_t lparam) override;
    // Pass 0: serves the player's requests, the waits and the reading modes, then steps.
    int OnUpdate();
    int OnDraw();

    // ---- screens over the game: 1 opened (the game task then waits outside the list until
    // the screen hands it back), 0 refused
    // Refused whilst a movie plays once, outside scene mode 0, whilst layer effects run or
    // when the game task is not listed.
    int OpenSaveScreen();
    int OpenLoadScreen();
    // Refused whilst a movie plays once, when the task is not listed or layer effects run.
    int OpenConfig();
    // The script's "SaveRun": the save-screen flag, then the save screen opened as the
    // script's screens are (OpenWhenSettled).
    int RunSaveScreen();

    // ---- drawing
    // 0 when a playing movie covers the screen, else 1.
    int DrawScene(CDirectDrawSurface* target, int movie_mode);
    // The movie part of the scene: movie_mode 1 the playing movie over Dst (0 when it plays
    // once and covers everything), any other mode its still picture for thumbnails.
    int DrawMovie(CDirectDrawSurface* target, int movie_mode);
    int DrawSceneTo(CDirectDrawSurface* target);
    // The scene and the zoom layers; with_windows 1 also the message windows.
    int DrawAll(CDirectDrawSurface* target, int with_windows, int movie_mode);
    int ComposeLayers(CDirectDrawSurface* target);
    // The first layer in drawing order that is shown, or null.
    SImageObject* LowestShownLayer();
    int DrawLetterbox(CDirectDrawSurface* target);
    int SetLetterbox(int on, int instant);

    // ---- requests of the application and the screens (1 done, 0 refused)
    int OnClick(int kind);
    int SetRightClickState(int pressed);
    int OnHideWindowsKey();
    int ToggleWindowsHidden();
    int SetWindowsHidden(int flag);
    int AreWindowsHidden() const { return windows_hidden_; }
    int ShowSystemIcons(int hide);
    int IsChoosing() const { return choice_.choosing; }
    int IsMaskSelecting() const { return mask_choice_.selecting; }
    int IsYesNoOpen() const;
    int GetSkipMode() const { return settings_[SGameSettings::kSkip]; }
    int GetAutoMode() const { return settings_[SGameSettings::kAuto]; }
    int GetSkipUnread() const { return settings_[SGameSettings::kSkipUnread]; }
    int GetMasterMute() const { return settings_[SGameSettings::kMasterMute]; }
    int SetMasterMute(int value);
    CDirectDrawSurface* GetSpareSurface(int index);
    CDirectDrawSurface* GetWindowFrameSurface(int window);
    SWindowStyle* GetWindowStyle(int window);
    SBacklog& GetBacklog() { return backlog_; }
    int IsCgSeen(const char* name) const;
    // Sets the seen bit of the picture when the event-CG list holds it.
    void MarkCgSeen(const char* picture);
    CSoundProcess* GetScreenChannel(int channel);
    // Script channel 0..count - 1; null outside.
    CSoundProcess* GetScriptChannel(int channel);
    const SSoundSlot& GetSoundSlot(int channel) const { return sound_slots_[channel]; }
    int SetLastSaveSlot(int page, int slot);
    int HideSystemButtons(int flag);
    int32_t ResolveNumber(const char* text) const;
    int UpdateButtonCaption();

    // ---- image and zoom layers
    // Fresh layers (count clamped to what the tables hold), priority = index.
    int CreateImageLayers(int count);
    int CreateZoomLayers(int count);
    int DestroyImageLayers();
    // The viewers' list of objects: the image layers' picture objects, in layer order.
    void ListImageObjects();
    int DestroyZoomLayers();
    int RebuildZOrder();
    // Gives the layer priority p; the layer holding p takes the old one. 1 changed, 0 when
    // p is already the layer's or lies outside 0..count - 1.
    int SetLayerPriority(int layer, int priority);
    // The layer's picture on the bottom edge, by the column "左", "中" or "右".
    int PlaceByAnchor(int layer, const char* anchor);
    // Every running tween ends at its end state; the settled scene is composed again.
    int FinishLayerEffects();
    // One frame of every layer's tweens; answers how many are still running.
    int StepLayerTweens();
    int DrawLayerAnimations(CDirectDrawSurface* target);
    int DrawZoomLayers(CDirectDrawSurface* target);
    // Lists the zoom layers' objects to the viewers, after the image layers'.
    void ListZoomObjects();
    // The highlight of every image layer's picture, in index order (save thumbnails).
    int DrawAllHighlights(CDirectDrawSurface* target);
    // Whether DrawZoomLayers or DrawAllHighlights would draw anything over the scene.
    bool DrawsOverTheScene() const;
    // Null outside 0..count - 1.
    SImageObject* GetImageLayer(int n);
    SZoomObject* GetZoomLayer(int n);
    int GetImageLayerCount() const { return image_layer_count_; }
    int GetZoomLayerCount() const { return zoom_layer_count_; }
    // The index of the layer drawn at z position p (lowest priority first); -1 for none.
    int GetLayerAtDepth(int p) const;
    CDirectDrawSurface& GetScene() { return dst_; }
    const CObjectControl& Objects() const;
    // The weather tasks the weather commands drive; the application hands them over.
    void SetWeatherControl(IWeatherControl* weather) { weather_control_ = weather; }
    // The yes/no box the game's questions go through; none leaves every question unasked.
    void SetYesNoBox(script::YesNoBox* box) { yes_no_box_ = box; }
    // Shows or hides the running weather (the save screen hides it).
    int SetWeatherVisible(int on);
    const SWeatherSettings& GetWeatherSettings() const { return weather_; }
    const uint8_t* GetCgSeenBits() const { return cg_seen_; }

    // ---- message windows
    // Loads a style into the text engine (colour, size, direction, face, text offset) and
    // the current window's box.
    int ApplyWindowFont(const SWindowStyle& style);
    // The text box of window n (-1: the current one) from its frame picture and style.
    int ApplyTextOrigin(int n);
    // Empties window n's page (-1: the current one) and the speaker plate; 0 outside 0..2.
    int ClearWindow(int n);
    // Windows 2, 1 and 0, so that window 0 lies on top.
    int DrawWindows(CDirectDrawSurface* target);
    int DrawWindow(CDirectDrawSurface* target, int n);
    // Draws the picture into the face surface at scale percent; without a name empties it.
    int SetFace(const char* name, int scale);
    int DrawFace(CDirectDrawSurface* target, int x, int y, int opacity);

    // ---- text choices
    // The slot under (x, y): the list's link there, or the first enabled cross button of
    // slots 0..3 holding it; -1 for none.
    int HitTestChoice(int x, int y) const;
    // Cross button i's top-left at the current fly-out step.
    SCellPos GetChoiceButtonPos(int i) const;
    // The open choice over the windows: the cross buttons or the choice window.
    int DrawChoiceButtons(CDirectDrawSurface* target);
    int DrawChoiceWindow(CDirectDrawSurface* target);
    const SChoiceBlock& GetChoice() const { return choice_; }
    const SChoiceLayout& GetChoiceLayout() const { return choice_layout_; }
    const SMessageWindow& GetChoiceWindow() const { return choice_window_; }

    // ---- image-map choices
    int SetMaskHitPicture(const char* name);
    // Slot i's hover picture (released first; loaded and named when the name is not empty).
    int SetMaskHover(int i, const char* picture, int x, int y);
    // Slot i cleared, then its key colour and target: file and label, or without a second
    // text the label alone.
    int SetMaskSlot(int i, const char* first, const char* second, int r, int g, int b);
    // Slot i, or all ten for -1.
    int ClearMaskSlot(int i);
    const SSelectMaskSlot* GetMaskSlot(int i) const;
    // The first slot whose key is the hit picture's colour at (x, y), else -1.
    int HitTestMask(int x, int y) const;
    // Red, green and blue of the hit picture at (x, y); black outside it.
    void GetMaskPixel(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) const;
    int DrawMaskHover(CDirectDrawSurface* target, int mouse_x, int mouse_y);
    const SMaskChoiceBlock& GetMaskChoice() const { return mask_choice_; }

    // ---- tarot slots
    // n 0..5 fills slot n, n 6 slot 5 with kind 6; other n are refused (0).
    int SetTarotSlot(int n, const char* first, const char* second, const char* text, int value);
    // Slot i, or all six for -1: value, file, label and kind zeroed; the text stays.
    int ClearTarotSlot(int i);
    STarotSlot* GetTarotSlot(int index);
    // Jumps to the picked slot's target; the tarot result becomes 1 for kind 6, else i + 1.
    int JumpTarotSlot(int i);
    int GetTarotResult() const { return tarot_result_; }
    // Opens the tarot pick over the game: 0 while the game is not listed or layer effects run.
    int OpenTarot();
    int GetSaveScreenFlag() const { return save_screen_; }
    // The save screen clears the flag as it closes.
    void ClearSaveScreenFlag() { save_screen_ = 0; }

    // ---- back log
    // A snapshot of the window, horizontal and left-aligned at size 22, into the ring.
    int PushBacklog(const SMessageWindow& window);
    // Voice name k (0..13) of the page on screen into the zero-filled buffer: 1; 0 when empty.
    int GetPageVoice(int k, char* buffer, int size) const;
    // A voice file loaded on channel 4..17 is recorded for the page on screen.
    int RecordPageVoice(int channel, const char* file);
    // The back log's entry i, oldest shown first; null outside 0..count - 1.
    const SMessageWindow* GetBacklogEntry(int i) const;
    // Voice name k (0..13) of entry i, empty when none was played; null outside the entries.
    // The names are recorded cut to fit, so each is terminated within its field.
    const char* GetBacklogVoice(int i, int k) const;
    int GetBacklogCount() const { return backlog_.count; }
    // Opens the back-log screen over the game: 0 while a movie that plays once runs, in scene
    // mode 4, while the game is not listed, a question is open or layer effects run, and when
    // the back log is empty.
    int OpenBacklog();
    // The text engine as the back log draws its snapshots: the back log's face, left-aligned,
    // with the given writing direction.
    int ResetMessageFont(int vertical);

    // ---- screens over the game
    // The screen the game opens for `id`; none leaves it unopened.
    void SetScreen(script::GameScreenId id, script::GameScreen* screen);
    // A screen the script opens ("TarotRun", "SaveRun") through `open`: refused only because
    // the layer effects still settle, it opens once they have, and the script stands at its
    // command meanwhile, so that what follows is the player's doing. 1 opened now.
    int OpenWhenSettled(int (CGameMain::*open)());
    // Whether a screen of the script waits for the layer effects to settle.
    bool IsScreenWaiting() const { return waiting_screen_ != nullptr; }

    // ---- highlight table: overlay masks of white light drawn over save thumbnails
    // Reads the table (no header line, at most 300 rows); a missing file leaves it empty.
    int LoadHighlightTable(const char* file);
    // The overlay of the first row whose picture equals `picture` ignoring case, into the
    // zero-filled buffer: 1; 0 when there is none.
    int FindHighlight(const char* picture, char* buffer, int size) const;
    // Draws the picture's overlay as white light over the screen area of target. Returns 1.
    int DrawHighlight(CDirectDrawSurface* target, const char* picture);

    // ---- transitions
    // Starts the transition from Src to Dst (or the request's own pictures) on the back
    // buffer with this task as owner and OnScreenReturn as callback, then takes this task out
    // of the list until it returns: 1. 0 when it could not start: the task stays and shows
    // Dst.
    int RunTransition(script::TransitionRequest request);

    // ---- life cycle
    int LoadSettings();
    int Start(const char* script, const char* save_file);
    int InitGame(const char* script);
    int EndGame();
    int Quit();
    int ReturnToTitle();
    // Questions through the yes/no box: 1 asked (the answer is acted on once the box is
    // gone), 0 refused (layer effects run, or another question is open).
    int AskReturnToTitle();
    int AskQuickSave();
    int IsReturnToTitlePending() const { return return_to_title_pending_; }
    // The pending return-to-title question, once its box is gone: the flag clears and a yes
    // returns to the title (1). The frame update and the screens over the game call it.
    int ServeReturnToTitle();
    int GetSceneMode() const { return scene_mode_; }
    int SetSceneMode(int mode);
    int SetSkipMode(int on);
    int CancelSkip();
    int SetAutoMode(int on);
    int CancelAutoMode();
    static int GetChannelKind(int channel);
    int CreateSoundChannels(int count);
    int StopAllChannels();
    int IsVoicePlaying();
    int StopVoices();
    int ReplayPageVoices();
    // Screen channels 0..17 of the screens and extra modes.
    int PlayScreenSound(int channel, const char* file, int loop, int fade_ms);
    int StopScreenSound(int channel, int fade_ms);
    int PauseScreenSound(int channel);
    int IsScreenSoundPlaying(int channel);

    // ---- system file and settings
    int SetDefaultSettings();
    // Writes "sys/" + name: 1, or 0 when it cannot be written.
    int SaveSystemData(const char* name);
    // Reads "sys/" + name: 1; 0 when it is missing or damaged, and nothing changes.
    int LoadSystemData(const char* name);
    // Master, category and mute of every channel from the settings. Returns 1.
    int ApplySoundVolumes();

    // ---- save files: bare names in the folder "save"
    // 1 written; 0 outside scene mode 0 or when the file cannot be written (the old file, if
    // any, stays as it was).
    int SaveGame(const char* name);
    // 1 loaded; 0 outside scene mode 0, or for a missing, short, foreign or damaged file,
    // with the running game unchanged.
    int LoadGame(const char* name);
    int SaveFileExists(const char* name) const;
    int SaveFileReadable(const char* name) const;
    // Deletes the file; a missing file is no error. Always 1.
    int DeleteSaveFile(const char* name);
    // The file's thumbnail scaled into (x, y, w, h) of the surface: 1, or 0 when the file
    // cannot be opened or is shorter than its thumbnail.
    int DrawSaveThumbnail(const char* name, CDirectDrawSurface* surface, int x, int y, int w,
                          int h);
    // Clears the surface and its alpha plane and draws the file's scene title in white, its
    // middle near x + 80, at y + 14: 1, or 0 when the file cannot be opened or is too short.
    int DrawSaveCaption(const char* name, CDirectDrawSurface* surface, int x, int y);
    // Scene mode 0 only: "saveq.sav" and "save_sel.sav".
    int LoadQuickSave();
    int LoadChoiceSave();
    // The scene fades in over what the screen shows for 1000 ms (after a quick load); the
    // task waits outside the list until the fade hands it back. 1, or 0 when it could not
    // start.
    int FadeInFromScreen();

    // ---- script position
    // 1 loaded (or nothing to do); 0 when the script cannot be read: the running script stays.
    int LoadScript(const char* name);
    int JumpToLabel(const char* label);
    int JumpTo(const char* first, const char* second);
    // A slot's target: the label in that file, or in the current script when file is empty.
    int JumpToTarget(const char* file, const char* label);

    // ---- waits
    int EndKeyWait();
    int SetTimedWait(int ms);
    int IsTimedWaitRunning();
    int IsMovieBlocking() const;
    int IsMovieActive() const { return movie_active_; }

    // ---- stepping
    void StepScript();
    ScriptResult ExecCommand(const char* tag);
    int AdvanceClickState();

    // ---- state the tests and the screens read
    const SGameSettings& GetSettings() const { return settings_; }
    SGameSettings& GetSettings() { return settings_; }
    const SScriptState& GetScriptState() const { return script_; }
    int GetReadPosition() const { return read_position_; }
    int GetClickState() const { return click_state_; }
    int GetKeyWait() const { return key_wait_; }
    int GetCurrentWindow() const { return current_window_; }
    const SMessageWindow& GetWindow(int index) const { return windows_[index]; }
    const char* GetFaceName() const { return face_name_; }
    int GetFaceScale() const { return face_scale_; }
    const char* GetSceneTitle() const { return scene_title_; }
    int GetLayerEffectsRunning() const { return layer_effects_running_; }
    int GetLetterboxStrength() const { return letterbox_strength_; }
    int GetArrowKey() const { return arrow_key_; }
    int GetSystemIcons() const { return system_icons_; }
    int IsRunning() const;

  private:
    friend class CScriptCommands;

    // Write folder + "save/" + name; 0 for an empty name or one with a folder in it.
    int SaveFilePath(const char* name, char (&path)[core::kPathSize]) const;
    // The scene, zoom layers and highlights scaled to 256 x 192, blue green red, top down.
    void CaptureThumbnail(uint8_t* pixels);
    void CaptureSave(script::SSaveFile& save);
    // Reads and checks the whole file and that its script can be read; 1 when it may be
    // applied.
    int ReadSaveFile(const char* name, script::SSaveFile& save);
    void RestoreWindows(const script::SSaveFile& save);
    // The layers' picture objects that hold a picture, taken out before a load resets the
    // game, so that a layer given the same picture again gets it back without a new decode.
    using LayerPictures = std::vector<std::unique_ptr<CObjectSurface>>;
    LayerPictures SetAsideLayerPictures();
    // Puts a set-aside object holding `picture` into layer i's place; false when none does.
    bool GiveBackLayerPicture(int i, const char* picture, LayerPictures& kept);
    void RestoreLayers(const script::SSaveFile& save, LayerPictures& kept);
    void RestoreVariables(const script::SSaveFile& save);
    // After a load: the script channels from their slots, a looping movie from its record,
    // the weather from its settings.
    void ReplaySoundSlots();
    // A reloaded channel saved paused: paused at its beginning, so that the script resumes it.
    void PauseReloadedChannel(CSoundProcess& channel);
    void ReplayMovie();
    void RestartWeather();

    // The screen opened over the game with OnScreenReturn as its callback; the game task
    // then leaves the list until it returns. 1 opened.
    int OpenOverGame(script::GameScreenId id);
    // The ring slot of back-log entry i, -1 outside the entries.
    int BacklogSlot(int i) const;
    // One frame of the player's requests (skip, auto, hidden buttons).
    void ServeRequests();
    // Whether the save and load screens may open over the game now.
    bool MaySaveOrLoad() const;
    int OpenSaveLoadScreen(int mode);
    // The box's answer when `pending` is set and the box is gone (the flag clears); else 0.
    int TakeAnswer(int32_t& pending);
    void ServeQuickSave();
    // A new game starts with no question of an earlier one pending.
    void ForgetQuestions();
    // One frame of an open text choice: hover, arrow keys, the pick.
    void UpdateTextChoice();
    void MoveChoiceByArrow();
    void PickChoice(int slot);
    // One frame of an open image-map choice: a click on a coloured area picks it.
    void UpdateMaskChoice();
    // Whether slot i is a slot of the table and enabled.
    bool IsChoiceEnabled(int i) const;
    // Reads "variable.csv": every variable to its declared value.
    int LoadVariables();
    // A tag that ended a page: render, read marks, skip at an unread page.
    void FinishPage(const char* tag);
    void AddSpeakerLine(const char* item);
    void AddWindowText(const char* text);
    void DrawSpeakerPlate();
    bool IsWindowIndex(int n) const;
    // Starts the next characters of a page at the player's text speed.
    void RevealAtTextSpeed(SMessageLayout& page);
    void DrawSpeaker(CDirectDrawSurface* target, const SMessageWindow& window, bool fading,
                     int opacity, bool shown);
    void DrawPageWaitIcon(CDirectDrawSurface* target, const SMessageWindow& window, bool fading,
                          int fade);
    // Shows every cell of the window's page at once; 1 when that changed what was shown.
    int RevealPage(SMessageWindow& window);
    void ReleaseSurfaces();
    // The surface viewer's named surfaces: the screen, the scene and the window surfaces.
    void RegisterSurfaces();
    // Gives every channel the application's sound files.
    void AttachSoundChannels();
    // Settings word 15 as the master volume: level 9 is 0, 0 is -10000.
    int MasterVolume() const;
    // Loads the file on script channel c (streamed for music), applies the volumes and notes
    // the file in the slot and, for a voice, in the back log's page.
    int LoadChannelSound(int channel, const char* file);
    void CreateScreenSurface(CDirectDrawSurface& surface);
    // Blanks the zoom layers from `first` on (their pictures cleared, their records zeroed)
    // and empties the table.
    void ReleaseZoomLayersFrom(int first);
    void FreeScript();
    void ResetWindowStyles();
    bool IsPageRead() const;
    // Whether the system button bar shows its first top-level button.
    bool IsFirstButtonShown() const;
    SurfaceFormat DisplayFormat() const;
    // Sets the seen bit of the picture when the event-CG list holds it.

    CDirectDrawSurface* BackBuffer() const;

    uint8_t cg_seen_[kCgSeenBytes] = {};
    CDirectDrawSurface dst_;
    CDirectDrawSurface src_;
    CDirectDrawSurface spare_[kSpareSurfaces];
    CDIB mask_hit_picture_;
    CAlphaMap mask_plane_;
    int32_t click_state_ = 0;
    int32_t right_click_state_ = 0;
    int32_t key_wait_ = 0;
    int32_t movie_active_ = 0;
    SWindowSurfaces window_surfaces_;
    SScriptState script_;
    SChoiceBlock choice_ = {};
    SChoiceLayout choice_layout_ = {};
    SMaskChoiceBlock mask_choice_ = {};
    STarotSlot tarot_[kTarotSlots] = {};
    char scene_title_[64] = {};
    int32_t tarot_result_ = 0;
    int32_t read_position_ = 0;
    int32_t reserved_[2] = {};
    int32_t image_layer_count_ = 0;
    int32_t zoom_layer_count_ = 0;
    int32_t sound_channel_count_ = 0;
    SImageObject image_layers_[kMaxImageLayers] = {};
    SZoomObject zoom_layers_[kMaxZoomLayers] = {};
    int32_t z_order_[kMaxImageLayers] = {};
    SSoundSlot sound_slots_[kSoundChannels] = {};
    int32_t layer_effects_running_ = 0;
    int32_t windows_hidden_ = 0;
    int32_t current_window_ = 0;
    SMessageWindow windows_[kWindowCount] = {};
    SMessageWindow choice_window_ = {};
    int32_t timed_wait_on_ = 0;
    int32_t timed_wait_start_ = 0;
    int32_t timed_wait_duration_ = 0;
    int32_t mouse_moved_ = 0;
    int32_t return_to_title_pending_ = 0;
    int32_t quick_save_pending_ = 0;
    int32_t arrow_key_ = 0;
    int32_t system_icons_ = 0;
    int32_t save_screen_ = 0;
    int32_t resume_skip_after_choice_ = 0;
    SWeatherSettings weather_ = {};
    SBacklog backlog_ = {};
    int32_t voice_at_page_stop_ = 0;
    SMovieRecord movie_ = {};
    char face_name_[kRecordNameSize] = {};
    int32_t face_scale_ = 0;
    SGameSettings settings_ = {};
    CSoundProcess script_channels_[kSoundChannels];
    CSoundProcess screen_channels_[kSoundChannels];
    CMoveManager move_manager_;
    int32_t hide_system_buttons_request_ = 0;
    SHighlightTable highlights_ = {};
    int32_t letterbox_on_ = 0;
    int32_t letterbox_strength_ = 0;
    int32_t scene_mode_ = 0;

    script::GameServices& app_;
    CScriptParser& parser_;
    CVariableManager& variables_;
    CKidokuManager& read_marks_;
    script::SystemButtons& system_buttons_;
    script::ViewerHooks& viewers_;
    // The window frame, name plates, page-wait icon and faces, which every load reads again.
    script::KeptPictures kept_pictures_{app_};
    // Windows drawn since the last character was started, shared by all windows.
    int32_t text_speed_divider_ = 0;
    // The stepper yielded in the last frame: a script that keeps looping is logged once.
    int32_t yielded_ = 0;
    // The layers' picture objects, made once and kept across re-creation of the tables.
    std::unique_ptr<CObjectSurface> image_surfaces_[kMaxImageLayers];
    std::unique_ptr<CObjectSurface> zoom_surfaces_[kMaxZoomLayers];
    IWeatherControl* weather_control_ = nullptr;
    script::YesNoBox* yes_no_box_ = nullptr;
    script::GameScreen* screens_[static_cast<int>(script::GameScreenId::kCount)] = {};
    // How to open the screen that waits for the layer effects to settle; null for none.
    int (CGameMain::*waiting_screen_)() = nullptr;
};
