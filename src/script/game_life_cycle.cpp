// How a game is set up, started, ended and left; the reading modes; the script position and
// the waits.
#include <cstring>

#include "core/engine_time.h"
#include "core/error_log.h"
#include "core/game_path.h"
#include "core/sjis_text.h"
#include "graphics/draw.h"
#include "platform/file_system.h"
#include "script/draw_message.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"
#include "script/message_text.h"
#include "script/movie_player.h"
#include "script/name_list.h"
#include "script/save_file.h"
#include "script/script_parser.h"
#include "script/system_buttons.h"
#include "script/variable_manager.h"
#include "script/viewer_hooks.h"
#include "script/weather_control.h"

namespace {

constexpr char kFirstScript[] = "main.txt";
constexpr uint32_t kStartFadeMs = 1000;
constexpr char kVariableTable[] = "variable.csv";
constexpr char kReadMarks[] = "kidoku.dat";
constexpr char kSystemFolder[] = "sys";
constexpr char kWindowFrame[] = "frame.png";
constexpr char kNamePlates[] = "name.png";
constexpr char kNameList[] = "name.csv";
constexpr char kPageWaitIcon[] = "okuri.png";
constexpr char kHighlightTable[] = "highlight.csv";
constexpr char kChoiceSheet[] = "特殊.png";
constexpr char kNoLabel[] = "[×]ジャンプ先のラベルが見つかりませんでした";

}  // namespace

// Each step writes over the one before: defaults first, then the declared variables, then what the
// system file holds. Loading the variables after the system file would put its global ones back to
// their declared values.
int CGameMain::LoadSettings() {
    // A write of the system files killed before its rename left its temporary file; at
    // start-up nothing else writes there (the instance lock keeps a second game out).
    for (const char* file : {kSystemFileName, kReadMarks}) {
        platform::RemoveStaleTemporaryFiles(app_.GetWriteFolder() + kSystemFolder, file);
    }
    SetDefaultSettings();
    LoadVariables();
    LoadSystemData(kSystemFileName);
    if (settings_[SGameSettings::kWindowed] != 1) {
        app_.SetWindowMode(1);
    }
    // Comes after the system file, so the volumes follow the settings read from it and not the
    // defaults.
    ApplySoundVolumes();
    return 1;
}

int CGameMain::LoadVariables() {
    return variables_.Load(kVariableTable);
}

// Common entry for a new game and a loaded one. InitGame runs in both cases, so a save is read
// into fresh layers, surfaces and an empty back-log. The order below matters: state first, then
// the modes and buttons that depend on it, then the picture and its fade.
int CGameMain::Start(const char* script, const char* save_file) {
    CGameTask::Start(kDefaultPriority);
    click_state_ = kClickNone;
    InitGame(script);
    app_.GetDrawMessage().Start(BackBuffer());
    system_buttons_.Open(BackBuffer());
    hide_system_buttons_request_ = 0;
    ForgetQuestions();
    // A file that cannot be loaded (logged) starts the new game instead, on fresh variables.
    const bool loaded = save_file != nullptr && LoadGame(save_file) == 1;
    if (!loaded) {
        // Every variable back to its declared value; the system file then brings back the
        // global ones, the settings and the seen pictures.
        LoadVariables();
        LoadSystemData(kSystemFileName);
    }
    // Done after the loads, so neither reading mode stays on because of settings they brought
    // back.
    CancelSkip();
    CancelAutoMode();
    system_buttons_.ReloadTable();
    // Must follow LoadVariables, which would otherwise put g_scene_mode back to its declared
    // value.
    SetSceneMode(0);
    UpdateButtonCaption();
    SetLetterbox(0, 1);
    // The first bar button shows only for a loaded game whose script had shown it.
    system_buttons_.SetButtonVisible(0, loaded && system_icons_ == 1 ? 1 : 0);
    SetTimedWait(0);
    DeleteSaveFile(script::kChoiceSaveName);
    // DrawChoiceButtons takes its pictures from this surface. If the sheet has no pixels, the
    // choice still shows its text, without buttons or portraits.
    app_.LoadSurface(kChoiceSheet, &spare_[8], nullptr);
    // The two sides of the fade: dst_ gets the new scene, and src_ below gets what the back buffer
    // still shows. Without a back buffer src_ keeps what it held.
    DrawSceneTo(&dst_);
    if (CDirectDrawSurface* back = BackBuffer()) {
        src_.Blt(0, 0, kScreenWidth, kScreenHeight, back, 0, 0, 0);
    }
    // The screen that was showing fades into the new scene; the task waits outside the list
    // until the fade hands it back.
    script::TransitionRequest fade;
    fade.duration = kStartFadeMs;
    RunTransition(fade);
    return 1;
}

// Brings the state of one game back to its start. The variables are not touched here, so Start
// loads them itself when no save is used. A null script name means main.txt.
int CGameMain::InitGame(const char* script) {
    current_window_ = 0;
    key_wait_ = 0;
    movie_active_ = 0;
    layer_effects_running_ = 0;
    // All zero is a valid empty log: with a count of 0, BacklogSlot returns -1 for any index, and
    // the first page goes into slot 0.
    std::memset(&backlog_, 0, sizeof backlog_);
    waiting_screen_ = nullptr;
    ApplySoundVolumes();
    ResetWindowStyles();
    CMessageText& text = app_.GetMessageText();
    text.Init();
    for (SMessageWindow& window : windows_) {
        text.ClearLayout(window.layout);
    }
    text.ClearLayout(choice_window_.layout);
    mask_choice_ = {};
    mask_hit_picture_.Release();
    for (CDirectDrawSurface& hover : window_surfaces_.mask_hover) {
        hover.Release();
    }
    std::memset(tarot_, 0, sizeof tarot_);
    for (SSurfacePair& pair : window_surfaces_.windows) {
        pair.frame.Release();
        CreateScreenSurface(pair.page);
    }
    // Only window 0 gets a frame picture here; the frames of the other windows stay released.
    kept_pictures_.LoadInto(kWindowFrame, &window_surfaces_.windows[0].frame);
    for (CDirectDrawSurface* surface :
         {&dst_, &src_, &window_surfaces_.choice_area, &spare_[2], &spare_[0]}) {
        CreateScreenSurface(*surface);
    }
    spare_[9].Release();
    spare_[9].Create(300, 400, kSurfaceSystemMemory, DisplayFormat());
    // The alpha map is given the same 300 by 400 size as its picture.
    spare_[9].GetAlphaMap().Create(300, 400);
    SetFace(nullptr, 0);
    kept_pictures_.LoadInto(kNamePlates, &spare_[3]);
    app_.GetNameList().Load(kNameList);
    spare_[4].Release();
    spare_[4].Create(128, 36, kSurfaceSystemMemory, DisplayFormat());
    spare_[4].Clear(0, 0, 0);
    spare_[4].GetAlphaMap().Create(128, 36);
    kept_pictures_.LoadInto(kPageWaitIcon, &spare_[5]);
    LoadHighlightTable(kHighlightTable);
    FreeScript();
    script_.call_stack = {};
    // LoadScript returns early when the name equals the current one. Without this, starting again
    // on the same script would skip the read just after FreeScript had dropped the text.
    std::memset(script_.name, 0, sizeof script_.name);
    choice_ = {};
    // Zero would mean that slot 0 is hovered; -1 means none.
    choice_.hovered = -1;
    choice_layout_ = {};
    std::memset(scene_title_, 0, sizeof scene_title_);
    tarot_result_ = 0;
    // LoadScript does not move the read position, so the start of the script is set here.
    read_position_ = 0;
    reserved_[0] = reserved_[1] = 0;
    LoadScript(script != nullptr ? script : kFirstScript);
    // Image layers come before zoom layers because listing them empties the viewers' object list.
    CreateImageLayers(kMaxImageLayers);
    CreateZoomLayers(kMaxZoomLayers);
    RegisterSurfaces();
    CreateSoundChannels(kSoundChannels);
    weather_ = {};
    weather_.rain.pow = 100;
    weather_.rain.rand = 5;
    weather_.snow.pow = 1000;
    weather_.snow.rand = 5;
    weather_.leaves = {0, 300, 5, 10, 10};
    return 1;
}

// The list is emptied first, so a second InitGame does not enter the same surfaces twice.
void CGameMain::RegisterSurfaces() {
    viewers_.ClearSurfaces();
    viewers_.AddSurface(BackBuffer(), "Secondery");
    viewers_.AddSurface(&dst_, "Dst");
    viewers_.AddSurface(&src_, "Src");
    for (SSurfacePair& pair : window_surfaces_.windows) {
        viewers_.AddSurface(&pair.page, "メッセージ領域");
        viewers_.AddSurface(&pair.frame, "メッセージウィンドウ");
    }
    viewers_.AddSurface(&window_surfaces_.choice_area, "選択肢領域");
}

// Releases what InitGame set up and writes the read marks, but leaves the task itself alive; Quit
// and ReturnToTitle call Finish afterwards. After this the surfaces have no pixels until InitGame
// makes them again.
int CGameMain::EndGame() {
    // The movie is stopped before the surfaces and layers are released.
    if (movie_active_) {
        app_.GetMoviePlayer().Stop();
        movie_ = {};
    }
    ReleaseSurfaces();
    DestroyImageLayers();
    DestroyZoomLayers();
    StopAllChannels();
    choice_.choosing = 0;
    read_marks_.Save(kReadMarks);
    FreeScript();
    system_buttons_.Stop();
    app_.GetDrawMessage().Finish();
    // The weather control may not be set, so it is tested before its three kinds are stopped.
    if (weather_control_ != nullptr) {
        weather_control_->Stop(WeatherKind::kRain);
        weather_control_->Stop(WeatherKind::kSnow);
        weather_control_->Stop(WeatherKind::kLeaf);
    }
    return 1;
}

// Ends the game without opening another screen and without writing the system file, unlike
// ReturnToTitle.
int CGameMain::Quit() {
    EndGame();
    Finish();
    return 1;
}

int CGameMain::ReturnToTitle() {
    // Every screen open over the game is aborted without returning to it.
    app_.GetDrawMessage().Abort();
    app_.AbortGameScreens();
    EndGame();
    Finish();
    app_.OpenReturnScreen(scene_mode_);
    // Written after EndGame, so the file gets the settings and globals as the finished game left
    // them.
    SaveSystemData(kSystemFileName);
    return 0;
}

// Scripts see only two states: modes 0 and 1 give g_scene_mode 0, and 2 or more gives 1. The full
// number stays in scene_mode_.
int CGameMain::SetSceneMode(int mode) {
    variables_.SetValue("g_scene_mode", mode >= 2 ? 1 : 0, 1);
    scene_mode_ = mode;
    return 1;
}

// Turning skip on is refused with 0 while the game is not running, while the first bar button is
// hidden, while a choice is open, or on an unread page unless the settings allow skipping those.
// Turning it off is not refused, so CancelSkip works in any state.
int CGameMain::SetSkipMode(int on) {
    if (on == 1 && (!IsRunning() || !IsFirstButtonShown() ||
                    (!IsPageRead() && settings_[SGameSettings::kSkipUnread] == 0) ||
                    choice_.choosing || mask_choice_.selecting)) {
        return 0;
    }
    settings_[SGameSettings::kSkip] = on;
    system_buttons_.SetSkipIndicator(on);
    // Skip mode runs with a frame rate setting of 0; leaving it has to bring back 30, so skip
    // should be ended through this method and not by clearing the setting.
    app_.GetDraw().SetFps(on ? 0 : 30);
    return 1;
}

// The test keeps the frame rate and the indicator untouched when skip is already off.
int CGameMain::CancelSkip() {
    if (settings_[SGameSettings::kSkip]) {
        SetSkipMode(0);
    }
    return 1;
}

// Has the same conditions as skip except for the read page: auto mode also runs over unread text.
int CGameMain::SetAutoMode(int on) {
    if (on == 1 &&
        (!IsRunning() || !IsFirstButtonShown() || choice_.choosing || mask_choice_.selecting)) {
        return 0;
    }
    settings_[SGameSettings::kAuto] = on;
    system_buttons_.SetAutoIndicator(on);
    if (on == 1) {
        // The stamp is taken at switching on, so time that passed before does not count as
        // waiting. The clock value is kept in a signed setting, hence the cast.
        settings_[SGameSettings::kAutoStamp] = static_cast<int32_t>(GetTime());
    }
    return 1;
}

int CGameMain::CancelAutoMode() {
    if (settings_[SGameSettings::kAuto]) {
        settings_[SGameSettings::kAuto] = 0;
        system_buttons_.SetAutoIndicator(0);
    }
    return 1;
}

// Channels 2 and 3 are kind 2, and those from 4 up to the last are kind 1, where the back-log's
// voice channels begin. Channels 0 and 1 and any number out of range give 0.
int CGameMain::GetChannelKind(int channel) {
    if (channel == 2 || channel == 3) {
        return 2;
    }
    return channel >= 4 && channel < kSoundChannels ? 1 : 0;
}

bool CGameMain::IsPageRead() const {
    return read_marks_.IsMessageRead() != 0;
}

// ---- script position

int CGameMain::LoadScript(const char* name) {
    // No name, or the name of the script already loaded, counts as success and changes nothing, so
    // a jump within the same file does not read it again.
    if (name == nullptr || name[0] == '\0' ||
        core::NamesEqual(name, script_.name, kScriptNameSize)) {
        return 1;
    }
    // The new script is read into a state of its own, so a script that cannot be read leaves
    // the running one as it was (the loader has logged the name).
    SScriptState loaded;
    if (!parser_.LoadScript(name, loaded)) {
        return 0;
    }
    // The old text has to be freed before its pointer is replaced. From here on script_ owns the
    // loaded buffer, and FreeScript gives it back.
    FreeScript();
    script_.text = loaded.text;
    script_.size = loaded.size;
    core::CopyText(name, script_.name, sizeof script_.name);
    // Labels are found in the text, so this waits until the new text and size are in place.
    CScriptParser::BuildLabels(script_);
    if (app_.IsArchiveMode()) {
        read_marks_.Recount(script_.name, 0);
    }
    viewers_.SetCurrentFile(reinterpret_cast<const char*>(script_.text), script_.size,
                            script_.name);
    return 1;
}

// An unknown label is logged and returns 0 with the read position unchanged. PickChoice relies on
// this to leave its choice open.
int CGameMain::JumpToLabel(const char* label) {
    const int position = CScriptParser::FindLabel(script_, label);
    if (position < 0) {
        app_.GetErrorLog().ReportName(kNoLabel, label);
        return 0;
    }
    read_position_ = position;
    if (app_.IsArchiveMode()) {
        read_marks_.Recount(script_.name, position);
    }
    return 1;
}

// Has two forms: with a second name, the first is a script and the second a label in it; with the
// second null or empty, the first is a label in the running script.
int CGameMain::JumpTo(const char* first, const char* second) {
    if (second != nullptr && second[0] != '\0') {
        if (!LoadScript(first)) {
            return 0;
        }
        return JumpToLabel(second);
    }
    return JumpToLabel(first);
}

// An empty file name selects the one-name form of JumpTo, so the label is looked up in the running
// script.
int CGameMain::JumpToTarget(const char* file, const char* label) {
    return file[0] != '\0' ? JumpTo(file, label) : JumpTo(label, "");
}

// ---- waits

int CGameMain::EndKeyWait() {
    key_wait_ = 0;
    StopVoices();
    return 1;
}

int CGameMain::SetTimedWait(int ms) {
    // A duration of 0 or less (a script's or a variable's negative number) waits not at all;
    // compared unsigned below it would wait for weeks.
    timed_wait_on_ = ms > 0 ? 1 : 0;
    timed_wait_start_ = static_cast<int32_t>(GetTime());
    timed_wait_duration_ = ms;
    return 1;
}

// Clears the wait itself once the time is up, so later calls return 0 without looking at the
// clock.
int CGameMain::IsTimedWaitRunning() {
    if (!timed_wait_on_) {
        return 0;
    }
    // Unsigned difference: the millisecond clock wraps after 49.7 days.
    const uint32_t passed = GetTime() - static_cast<uint32_t>(timed_wait_start_);
    // With a start of 4294967000 and a clock now at 200, the difference is 496, so a wait of 500
    // ms still runs across the wrap.
    if (passed < static_cast<uint32_t>(timed_wait_duration_)) {
        return 1;
    }
    timed_wait_on_ = 0;
    return 0;
}

// A looping movie is background and does not block; one that plays once blocks until it ends, and
// OpenBacklog refuses to open meanwhile.
int CGameMain::IsMovieBlocking() const {
    return movie_active_ && !movie_.loop ? 1 : 0;
}

// ---- helpers

void CGameMain::ResetWindowStyles() {
    for (SMessageWindow& window : windows_) {
        SWindowStyle& style = window.style;
        style.alignment = 0;
        style.vertical = 0;
        style.hidden = 1;
        // Fills bytes, so each byte of the colour becomes 255 whatever the type of its elements.
        std::memset(style.colour, 255, sizeof style.colour);
        std::memset(style.default_colour, 255, sizeof style.default_colour);
        // The choice list also uses window 0's size_copy for its hover bar: 22 plus the gap of 14
        // puts the rows 36 apart.
        style.size = style.size_copy = style.default_size = style.default_size_copy = 22;
        std::memset(style.frame_name, 0, sizeof style.frame_name);
    }
}

void CGameMain::CreateScreenSurface(CDirectDrawSurface& surface) {
    surface.Remake(kScreenWidth, kScreenHeight, kSurfaceSystemMemory, DisplayFormat());
    // Made black so that pixels from an earlier use do not show before the first drawing.
    surface.Clear(0, 0, 0);
}

void CGameMain::ReleaseSurfaces() {
    for (SSurfacePair& pair : window_surfaces_.windows) {
        pair.frame.Release();
        pair.page.Release();
    }
    window_surfaces_.choice_area.Release();
    for (CDirectDrawSurface& surface : spare_) {
        surface.Release();
    }
    for (CDirectDrawSurface& hover : window_surfaces_.mask_hover) {
        hover.Release();
    }
    mask_hit_picture_.Release();
    dst_.Release();
    src_.Release();
    kept_pictures_.Clear();
}

// The script name is left as it is. A caller that frees the text must also change the name, as
// LoadScript and InitGame do, or loading the same script again would be skipped.
void CGameMain::FreeScript() {
    CScriptParser::FreeLabels(script_);
    app_.FreeBuffer(&script_.text);
    script_.size = 0;
}
