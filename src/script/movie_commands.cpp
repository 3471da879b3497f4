// The movie commands: a movie played into the scene from the folder "movie", stopped, paused
// and resumed, with its record kept for the save files.
#include <cstring>
#include <string>

#include "core/error_log.h"
#include "core/game_path.h"
#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/game_services.h"
#include "script/movie_player.h"
#include "script/script_commands.h"

namespace {

constexpr char kMovieFolder[] = "movie\\";

}  // namespace

bool script::MakeMoviePath(const char* name, char* path, int size) {
    if (name[0] == '\0' || core::FileNameStart(name) != 0 || !core::IsNameInsideFolder(name)) {
        return false;
    }
    const std::string joined = std::string(kMovieFolder) + name;
    // A shorter count means the name was cut to fit, so path is to be used only when the answer is
    // true.
    return core::CopyText(joined, path, size) == static_cast<int>(joined.size());
}

// The record is built aside and stored once the movie's name is accepted, so a bad name leaves the
// current movie and its record as they were.
int CScriptCommands::ImageMovieLoad(CGameMain& game, const SCommandArgs& args) {
    script::MoviePlayer& movie = game.app_.GetMoviePlayer();
    SMovieRecord record = {};
    if (!script::MakeMoviePath(args[0], record.path, sizeof record.path)) {
        game.app_.GetErrorLog().ReportName("ムービーファイルの名前が使えません", args[0]);
        return kScriptDone;
    }
    record.loop = CScriptParser::Equals(args[1], "Loop") ? 1 : 0;
    if (core::CopyText(args[2], record.frame_name, sizeof record.frame_name) !=
        static_cast<int>(std::strlen(args[2]))) {
        game.app_.GetErrorLog().ReportName("静止画の名前が長すぎます", args[2]);
        // A still picture's name that is too long costs just the still; the movie goes on without
        // it.
        std::memset(record.frame_name, 0, sizeof record.frame_name);
    }
    // Stored before Play, so the record stays even when the movie does not start.
    game.movie_ = record;
    movie.SetLoop(record.loop);
    if (record.frame_name[0] != '\0') {
        movie.LoadFrameImage(record.frame_name);
    }
    // With visible 0 the player does not copy frames out by itself; the movie goes to the spare
    // surface.
    if (!movie.Play(record.path, 0, game.GetSpareSurface(CGameMain::kMovieSurface))) {
        return kScriptDone;
    }
    movie.OnDraw();
    movie.SetSkipAllowed(1);
    return kScriptMovieStarted;
}

int CScriptCommands::ImageMovieStop(CGameMain& game, const SCommandArgs&) {
    if (game.movie_active_) {
        game.app_.GetMoviePlayer().Stop();
        // An emptied record keeps a stopped movie out of later saves.
        game.movie_ = {};
    }
    return kScriptDone;
}

int CScriptCommands::ImageMoviePause(CGameMain& game, const SCommandArgs& args) {
    if (game.movie_active_) {
        script::MoviePlayer& movie = game.app_.GetMoviePlayer();
        // The flag is kept in the record as well as passed to the player, so the paused state is
        // part of what is saved.
        game.movie_.paused = args.IsOn(0) ? 1 : 0;
        if (game.movie_.paused) {
            movie.Pause();
        } else {
            movie.Resume();
        }
    }
    return kScriptDone;
}
