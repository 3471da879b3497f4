/*
 * Shows a page of track buttons and plays the chosen track as sound, movie or scenario, depending
 * on the extension of its file name. Open reads the button rectangles and track names, then fades
 * the title's music out. From then on OnUpdate finds the row under the mouse, and DrawFrame draws
 * the page and passes a click to ActOnClick, so clicks are carried out while drawing. PlayCurrent
 * starts the track that current_ names, with loop_ as it stands.
 */
#include "screens/mode_sound.h"

#include <cstring>
#include <string>

#include "core/game_path.h"
#include "core/sjis_text.h"
#include "screens/title.h"
#include "script/game_main.h"
#include "script/movie_player.h"
#include "script/table_lines.h"

namespace {

constexpr int kTrackSceneMode = 3;
constexpr int kTitleMusicChannel = 0;
constexpr int kTitleMusicFadeMs = 1000;
constexpr char kTitleMusic[] = "BGM_27_loop.ogg";
constexpr int kHeaderLines = 2;

}  // namespace

CModeSound::CModeSound(script::GameServices& game, CVariableManager& variables, CTitle& title)
    : CModeExtra(game, variables, title, "CModeSound", "CModeSound::【[おまけ]サウンドモード】",
                 kLeave) {
    SetHandler(0, &CModeSound::OnUpdate);
    SetHandler(1, &CModeSound::RunMode);
}

int CModeSound::Open(CGameTask* owner, Callback callback) {
    if (!OpenPage(owner, callback, kDefaultPriority)) {
        return 0;
    }
    current_ = 0;
    loop_ = 0;
    game_.LoadSurface("bgm_parts.png", &parts_, nullptr);
    game_.LoadSurface("bgm_bg.png", &background_, nullptr);
    screens::ReadLayoutTable(game_, "system6-3.lib", layout_, kRowBound);
    ReadTracks();
    hover_ = 0;
    // The title's music fades for a second on channel 0 while Ogg tracks use channel 1, so a track
    // started at once does not cut the fade.
    Game().StopScreenSound(kTitleMusicChannel, kTitleMusicFadeMs);
    return 1;
}

void CModeSound::ReadTracks() {
    std::memset(tracks_, 0, sizeof tracks_);
    int k = 0;
    script::ForEachTableLine(game_, "サウンドリスト.csv", kHeaderLines, [&](const char* line) {
        script::ReadTableField(line, 1, tracks_[k], sizeof tracks_[k]);
        // The result turns false after the thirtieth line, which keeps k within tracks_. Names
        // that a shorter list leaves out stay empty from the memset, and PlayCurrent ignores them.
        return ++k < kTracks;
    });
}

bool CModeSound::IsMoviePlaying() {
    return game_.GetMoviePlayer().IsListed() != 0;
}

int CModeSound::OnUpdate() {
    if (state_ == kRun) {
        hover_ = HoverRow(layout_, kPlayRow, kRowBound - 1);
    }
    return 1;
}

void CModeSound::OnLeave() {
    for (int channel = 4; channel <= 8; ++channel) {
        Game().StopScreenSound(channel, 0);
    }
}

void CModeSound::ReturnToTitle() {
    Game().StopScreenSound(kMusicChannel, 0);
    Game().PlayScreenSound(kTitleMusicChannel, kTitleMusic, 1, 0);
    title_.Open(2);
}

void CModeSound::DrawFrame(CDirectDrawSurface* target) {
    CopyScreen(target, &background_);
    DrawRow(target, &parts_, layout_, kStopRow, false);
    DrawRow(target, &parts_, layout_, kPauseRow, false);
    DrawRow(target, &parts_, layout_, kBackRow, false);
    for (int k = 0; k < kTrackRows; ++k) {
        DrawRow(target, &parts_, layout_, kFirstTrackRow + k, k == current_);
    }
    if (clicked_ == 1) {
        ActOnClick();
    }
    // The click is used up here whether or not it hit a row, so it acts in one frame only.
    clicked_ = 0;
}

void CModeSound::ActOnClick() {
    switch (hover_) {
        case kPlayRow:
            PlayCurrent();
            break;
        case kStopRow:
            Game().StopScreenSound(kMusicChannel, 0);
            break;
        case kPauseRow:
            Game().PauseScreenSound(kMusicChannel);
            break;
        case kLoopRow:
            // Only the flag changes: a playing track is not restarted, and the next PlayCurrent
            // uses the new value.
            loop_ = loop_ == 0 ? 1 : 0;
            break;
        case kBackRow:
            state_ = kLeave;
            break;
        default: {
            // Row 6 gives track 0 and row 10 gives track 4; a hover of 0 gives -6 and is dropped.
            const int k = hover_ - kFirstTrackRow;
            if (k < 0 || k >= kTrackRows) {
                break;
            }
            // A new track plays at once, while a click on the current one works as a switch: it
            // starts a silent track and stops a playing one.
            if (k != current_) {
                current_ = k;
                PlayCurrent();
            } else if (!Game().IsScreenSoundPlaying(kMusicChannel)) {
                PlayCurrent();
            } else {
                Game().StopScreenSound(kMusicChannel, 0);
            }
            break;
        }
    }
}

void CModeSound::PlayCurrent() {
    const char* name = tracks_[current_];
    if (IsMoviePlaying() || core::ExtensionOf(name).empty()) {
        return;
    }
    CGameMain& game = Game();
    if (core::HasExtension(name, "ogg")) {
        game.StopScreenSound(kMusicChannel, 0);
        game.PlayScreenSound(kMusicChannel, name, loop_, 0);
    } else if (core::HasExtension(name, "mpeg") || core::HasExtension(name, "mpg")) {
        char path[core::kPathSize];
        // The path is made before the music is stopped, so a movie whose path cannot be made
        // leaves the current track playing.
        if (!script::MakeMoviePath(name, path, sizeof path)) {
            return;
        }
        game.StopScreenSound(kMusicChannel, 0);
        game.ApplySoundVolumes();
        game_.GetMoviePlayer().Play(path, 1, nullptr);
    } else if (core::HasExtension(name, "txt")) {
        game.StopScreenSound(kTitleMusicChannel, 0);
        game.StopScreenSound(kMusicChannel, 0);
        StartScenario(name, kTrackSceneMode);
    }
}

int CModeSound::OnRightRelease() {
    // The right button ends a movie playing over the room, not the room.
    if (IsMoviePlaying()) {
        return 0;
    }
    return CModeExtra::OnRightRelease();
}

void CModeSound::ReleaseSurfaces() {
    background_.Release();
    parts_.Release();
}
