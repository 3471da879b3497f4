/*
 * Plays a movie as a task. Play turns the game path into a byte source, hands it to the stream
 * player, remakes the target at the movie's size and puts the task on the list. From then on the
 * draw handler advances the player, copies the frame out and, at the end, rewinds or calls Stop.
 * Two flags tie these together: waiting_ keeps the handler off a closed player, and ended_ tells
 * the scene that the movie is over. A skip only marks the end; the next draw does the closing.
 */
#include "effects/movie_dx_show.h"

#include <memory>

#include "core/archive_slots.h"
#include "core/error_log.h"
#include "core/game_path.h"
#include "core/task_list.h"
#include "effects/movie_host.h"
#include "graphics/draw.h"
#include "platform/movie_source.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

constexpr char kMovieMissing[] = "ムービーファイルが見当たりません。";
constexpr char kMovieInitError[] = "ムービー再生で初期化エラーが発生しました。";

bool IsDisplayMessage(uint32_t message) {
    using namespace platform;
    return message == WM_SYSCOLORCHANGE || message == WM_DEVMODECHANGE ||
           message == WM_DISPLAYCHANGE || message == WM_QUERYNEWPALETTE ||
           message == WM_PALETTEISCHANGING || message == WM_PALETTECHANGED;
}

// The extension of a disguised movie: its first three letters exactly "bmp".
bool IsDisguisedName(const char* path) {
    return core::ExtensionOf(path).substr(0, 3) == "bmp";
}

// The same name with the extension "mpg".
std::string PlainMovieName(std::string_view path) {
    const std::string_view extension = core::ExtensionOf(path);
    // The extension is cut at its whole length and carries no dot: "op.bmpx" becomes "op.mpg".
    return std::string(path.substr(0, path.size() - extension.size())) + "mpg";
}

}  // namespace

CMovieDxShow::CMovieDxShow(script::GameServices& services, effects::MovieHost& host)
    : services_(services), host_(host) {
    SetName("CMovieDxShow");
    SetHandlerName("CMovieDxShow::【ムービー】");
    SetHandler(0, &CMovieDxShow::OnUpdate);
    SetHandler(1, &CMovieDxShow::OnDraw);
}

CMovieDxShow::~CMovieDxShow() {
    player_.Close();
}

void CMovieDxShow::ShowError(const char* text, const char* caption) {
    platform::ShowMessageBox(host_.GetMessageBoxOwner(), text, caption,
                             platform::MB_OK | platform::MB_ICONERROR);
}

uint32_t CMovieDxShow::DisguiseSize() {
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    // The picture is loaded whole just to learn its length. A failed load counts as 0, whatever it
    // left in size, and the buffer is handed back on both paths.
    if (!services_.LoadFile(kDisguisePicture, core::kPictureArchive, &buffer, &size)) {
        size = 0;
    }
    services_.FreeBuffer(&buffer);
    return size;
}

int CMovieDxShow::OpenMovie(const char* path) {
    CErrorLog& log = services_.GetErrorLog();
    char full[core::kPathSize] = {};
    if (!services_.MakeInstallPath(path, sizeof full, full)) {
        log.ReportName("ムービーファイルの名前が不正です", path);
        ShowError(kMovieMissing, "ERROR");
        return 0;
    }
    auto file = std::make_unique<platform::FileMovieSource>();
    std::unique_ptr<platform::MovieSource> source;
    // Opening is part of the test: when "op.bmp" does not open, the other branch tries "op.mpg"
    // with the same file object.
    if (IsDisguisedName(full) && file->Open(full)) {
        std::string error;
        // The view takes the file over, so from here on only source may be used.
        source = platform::DisguisedMovieView::Create(std::move(file), DisguiseSize(), error);
        if (!source) {
            log.ReportName(("ムービーファイルを読めません: " + error).c_str(), path);
            ShowError(kMovieInitError, "ERROR.DxShow");
            return 0;
        }
    } else {
        // A movie kept as ".mpg" (also beside a missing ".bmp") is played as it is.
        const std::string plain = IsDisguisedName(full) ? PlainMovieName(full) : full;
        if (!file->Open(plain)) {
            ShowError(kMovieMissing, "ERROR");
            return 0;
        }
        source = std::move(file);
    }
    if (!player_.Open(std::move(source), host_.GetMovieAudioSink())) {
        log.ReportName(("ムービーを再生できません: " + player_.Error()).c_str(), path);
        ShowError(kMovieInitError, "ERROR.DxShow");
        return 0;
    }
    return 1;
}

int CMovieDxShow::Play(const char* path, int visible, CDirectDrawSurface* target) {
    // With movies switched off the play counts as ended at once, so a scene polling IsEnded does
    // not wait for it.
    if (!host_.IsMovieEnabled()) {
        ended_ = 1;
        return 0;
    }
    visible_ = visible;
    target_ = target;
    if (!OpenMovie(path)) {
        return 0;
    }
    // The movie's size is known only after OpenMovie has succeeded, so the target gives up its old
    // pixels here and no earlier.
    if (target_ != nullptr) {
        target_->Release();
        target_->CreateCompatible(player_.GetWidth(), player_.GetHeight(), kSurfaceSystemMemory);
    }
    Start();
    path_ = path;
    failure_logged_ = false;
    ended_ = 0;
    return 1;
}

int CMovieDxShow::Start() {
    CGameTask::Start(kPriority);
    waiting_ = 0;
    player_.Play();
    ended_ = 0;
    return 1;
}

int CMovieDxShow::IsListed() const {
    return services_.GetTaskList().Contains(this);
}

int CMovieDxShow::Stop() {
    // Off the list there is nothing to stop: the call answers 0 and leaves the player and ended_
    // as they are.
    if (!IsListed()) {
        return 0;
    }
    services_.GetDraw().SetPresentHook(0);
    host_.SetSwallowMessage(0);
    player_.Close();
    SetKill(1);
    SetRemoveRequest(1);
    // Should the task be drawn again before the list drops it, waiting_ makes OnDraw return at
    // once. Clearing loop_ means that a loop has to be asked for again after a stop.
    waiting_ = 1;
    loop_ = 0;
    ended_ = 1;
    still_.Release();
    return 1;
}

int CMovieDxShow::RequestStop() {
    if (host_.IsYesNoOpen()) {
        return 0;
    }
    // Nothing is closed here. The seek and ended_ make the next OnDraw reach its end branch, which
    // calls Stop unless the movie loops.
    player_.Seek(player_.GetDuration());
    ended_ = 1;
    return 1;
}

int CMovieDxShow::Pause() {
    player_.Pause();
    return 1;
}

int CMovieDxShow::Resume() {
    player_.Resume();
    return 1;
}

int CMovieDxShow::LoadFrameImage(const char* name) {
    still_.Release();
    services_.LoadSurface(name, &still_, nullptr);
    return 1;
}

int CMovieDxShow::GrabFrame(CDirectDrawSurface* destination, int x, int y, int w, int h, int sx,
                            int sy) {
    if (destination == nullptr || !destination->HasPixels()) {
        return 0;
    }
    destination->Blt(x, y, w, h, &player_.GetFrameSurface(), sx, sy, 0);
    return 1;
}

int CMovieDxShow::OnDraw() {
    if (waiting_) {
        return 0;
    }
    player_.Update();
    if (visible_ == 1) {
        CDirectDrawSurface* destination =
            target_ != nullptr ? target_ : services_.GetDraw().GetBackBuffer();
        GrabFrame(destination, 0, 0, kGameWidth, kGameHeight, 0, 0);
        destination->AddDirtyRect(0, 0, kGameWidth, kGameHeight);
    }
    // Play clears the flag for each movie; without it a failed one would be logged again on every
    // frame until it stops.
    if (player_.HasFailed() && !failure_logged_) {
        // A damaged file ends early, at the point where it could not be read further.
        services_.GetErrorLog().ReportName(("ムービーが壊れています: " + player_.Error()).c_str(),
                                           path_.c_str());
        failure_logged_ = true;
    }
    // Either the clock or a skip ends the movie. The test is strict, so a time equal to the
    // duration is already the end.
    if (player_.GetTime() < player_.GetDuration() && ended_ == 0) {
        return 0;
    }
    if (loop_) {
        player_.Seek(0);
    } else {
        Stop();
    }
    return 0;
}

int CMovieDxShow::OnMessage(WindowHandle, uint32_t message, uintptr_t wparam, intptr_t) {
    using namespace platform;
    if (IsDisplayMessage(message)) {
        player_.ResetSample();
        return 0;
    }
    const bool enter = message == WM_KEYUP && wparam == VK_RETURN;
    // Both triggers are releases, not presses. A looping movie cannot be skipped, since reaching
    // its end would only rewind it.
    if ((enter || message == WM_LBUTTONUP) && skip_allowed_ == 1 && loop_ == 0) {
        RequestStop();
        // RequestStop refuses whilst the yes/no box is open, so 1 is answered only when the skip
        // was taken.
        return host_.IsYesNoOpen() ? 0 : 1;
    }
    return 0;
}
