/*
 * Turns the text of one script tag into an action on the game and a result that tells the caller
 * how to go on. CGameMain::ExecCommand has CScriptParser split the tag into a name and arguments,
 * and Run walks kTable from the top for an entry of that name and calls its body. Table order
 * matters, because a body may decline and leave the command to a later entry of the same name. The
 * bodies defined here keep no state of their own: they work on the CGameMain they are given, and
 * the jump commands share its script state, call stack and read position.
 */
#include "script/script_commands.h"

#include <cstring>
#include <memory>

#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"

// Commands answered with their result alone are carried out by the subsystems that own
// their records (variables, windows and text, layers, weather, sound, movies, transitions,
// choices, tarot); each of them fills its entries here.
const CScriptCommands::Entry CScriptCommands::kTable[] = {
    // Flow and variables: the string forms of "Mov" and "Add" first.
    {"Mov", MovString},
    {"Add", AddString},
    {"Mov", Arithmetic},
    {"Add", Arithmetic},
    {"Sub", Arithmetic},
    {"Mul", Arithmetic},
    {"Div", Arithmetic},
    {"Mod", Arithmetic},
    {"Inc", Arithmetic},
    {"Dec", Arithmetic},
    {"Rnd", Rnd},
    {"If", If},
    {"Jump", Jump},
    {"JumpR", JumpR},
    {"JumpClear", JumpClear},
    {"Return", Return},
    // Windows and text.
    {"WinCurrent", WinCurrent},
    {"WinImage", WinImage},
    {"WinMsgLength", WinStyle},
    {"WinDefFontColor", WinStyle},
    {"WinDefFontSize", WinStyle},
    {"WinFrame", WinStyle},
    {"WinPos", WinStyle},
    {"WinMsgHome", WinStyle},
    {"WinClear", WinClear},
    {"WinFontColor", WinStyle},
    {"/WinFontColor", WinStyle},
    {"WinFontSize", WinStyle},
    {"/WinFontSize", WinStyle},
    {"WinNumber", WinText},
    {"WinString", WinText},
    {"WinRubi", WinRubi},
    {"WinEmo", WinEmo},
    {"WinAlign", WinAlign},
    {"Face", Face},
    {"KW", KeyWait},
    {"TW", TimedWait},
    // Image layers.
    {"ImageCreate", ImageCreate},
    {"ImageInit", ImageInit},
    {"BgInit", BgInit},
    {"ChrInit", ChrInit},
    {"Image", Image},
    {"ImageLoad", ImageLoad},
    {"ImageLoadInit", ImageLoad},
    {"ImageLoadEye", ImageLoadEye},
    {"ImagePos", ImagePos},
    {"ImageVisible", ImageVisible},
    {"ImageRGBA", ImageRGBA},
    {"ImageReverse", ImagePartFlag},
    {"ImageNegaposi", ImagePartFlag},
    {"ImageRate", ImageRate},
    {"ImageMove", ImageMove},
    {"ImageFade", ImageFade},
    {"ImageShake", ImageShake},
    {"ImageShake2", ImageShake},
    {"ImagePry", ImagePry},
    {"ImageParts", ImageParts},
    {"ImagePartsDel", ImagePartsDel},
    {"ImageMoveRate", ImageMoveRate},
    {"ImageMono", ImagePartFlag},
    // Weather.
    {"EasyRain", Weather},
    {"EasyRainPow", Weather},
    {"EasyRainSpeed", Weather},
    {"EasyRainAngle", Weather},
    {"EasyRainRand", Weather},
    {"EasySnow", Weather},
    {"EasySnowPow", Weather},
    {"EasySnowSpeed", Weather},
    {"EasySnowAngle", Weather},
    {"EasySnowRand", Weather},
    {"EasyLeaf", Weather},
    {"EasyLeafPow", Weather},
    {"EasyLeafSpeed", Weather},
    {"EasyLeafAngle", Weather},
    {"EasyLeafRand", Weather},
    // Zoom layers.
    {"ZoomCreate", ZoomCreate},
    {"ZoomInit", ZoomInit},
    {"ZoomVisible", ZoomVisible},
    {"ZoomDst", ZoomRect},
    {"ZoomSrc", ZoomRect},
    {"ZoomMove", ZoomMove},
    {"ZoomFade", ZoomFade},
    // Sound, movies and transitions.
    {"SoundInit", SoundInit},
    {"SoundLoad", SoundLoad},
    {"SoundPlay", SoundPlay},
    {"SoundRun", SoundRun},
    {"SoundLoop", SoundLoop},
    {"SoundDir", SoundDir},
    {"SoundMute", SoundMute},
    {"SoundVolume", SoundVolume},
    {"SoundLoopPos", SoundLoopPos},
    {"SoundFade", SoundFade},
    {"ImageMovieLoad", ImageMovieLoad},
    {"ImageMovieStop", ImageMovieStop},
    {"ImageMoviePause", ImageMoviePause},
    {"ImageMovieRun", Answer<0>},
    {"ImageMovieLoop", Answer<0>},
    {"Update", Update},
    // Choices.
    {"SltAdd", SltAdd},
    {"SltDel", SltDel},
    {"SltRun", SltRun},
    {"SltChar", SltChar},
    {"SltMaskHitSet", SltMaskHitSet},
    {"SltMaskOverSet", SltMaskOverSet},
    {"SltMaskDel", SltMaskDel},
    {"SltMaskAdd", SltMaskAdd},
    {"SltMaskRun", SltMaskRun},
    // System.
    {"SceneSet", SceneSet},
    {"TitleReturn", TitleReturn},
    {"SystemIcon", SystemIcon},
    {"WinOn", WinOnOff},
    {"WinOff", WinOnOff},
    {"RkoScope", RkoScope},
    {"TarotAdd", TarotAdd},
    {"TarotDel", TarotDel},
    {"TarotRun", TarotRun},
    {"SaveRun", SaveRun},
};

// The tag is scanned afresh for the name and again for each argument, so it has to stay unchanged
// throughout. Run turns a declined command into another entry's result or kScriptDone, so kPassOn
// never reaches the cast to ScriptResult.
ScriptResult CGameMain::ExecCommand(const char* tag) {
    // About 13 KB: the argument array of one command, made afresh for each.
    auto args = std::make_unique<SCommandArgs>();
    // Bodies may read arguments beyond count, since operator[] checks the index only against
    // kMaxArgs. The zeros make such an argument read as an empty text, as args[1] does for a
    // "JumpR" given one argument.
    std::memset(args.get(), 0, sizeof(SCommandArgs));
    // Only a closed tag counts its last argument: "<Mov a,b>" gives 2, while "<Mov a,b" with no
    // closing bracket gives 1 and drops the b.
    const int count = CScriptParser::GetCommand(tag, args->name, sizeof args->name);
    args->count = count < CScriptParser::kMaxArgs ? count : CScriptParser::kMaxArgs;
    for (int i = 0; i < args->count; ++i) {
        // GetArg writes nothing when it finds no such argument, so the slot then keeps its zeros.
        CScriptParser::GetArg(tag, i, args->args[i], CScriptParser::kArgSize);
    }
    return static_cast<ScriptResult>(CScriptCommands::Run(*this, *args));
}

int CScriptCommands::Run(CGameMain& game, const SCommandArgs& args) {
    for (const Entry& entry : kTable) {
        if (CScriptParser::Equals(args.name, entry.name)) {
            const int result = entry.body(game, args);
            // A declined command goes on with the rest of the table, not from the top, so a string
            // form has to stand before the numeric form of the same name to get the first try.
            if (result != kPassOn) {
                return result;
            }
        }
    }
    return kScriptDone;  // no command of that name: passed over
}

bool CScriptCommands::SkipsEffects(const CGameMain& game) {
    const SGameSettings& s = game.GetSettings();
    return s[SGameSettings::kSkip] || s[SGameSettings::kEffectsOff];
}

// The outcome of JumpTo is not looked at: a failed jump also answers kScriptDone. Unlike JumpR,
// this records no caller.
int CScriptCommands::Jump(CGameMain& game, const SCommandArgs& args) {
    game.JumpTo(args[0], args[1]);
    return kScriptDone;
}

int CScriptCommands::JumpR(CGameMain& game, const SCommandArgs& args) {
    // The name and position are taken before the jump, because the return entry must describe the
    // place jumped from and not the place reached.
    char caller[kScriptNameSize];
    std::memcpy(caller, game.script_.name, sizeof caller);
    const int position = game.read_position_;
    // The caller is pushed only after a jump that worked; otherwise a later "Return" would pop an
    // entry for a call that never took place.
    if (game.JumpTo(args[0], args[1])) {
        CScriptParser::PushCall(game.script_.call_stack, position, caller);
    }
    return kScriptDone;
}

// Reading goes on where it is. A "Return" after this finds an empty stack and does nothing.
int CScriptCommands::JumpClear(CGameMain& game, const SCommandArgs&) {
    CScriptParser::ClearCallStack(game.script_);
    return kScriptDone;
}

int CScriptCommands::Return(CGameMain& game, const SCommandArgs&) {
    char caller[kScriptNameSize];
    const int position = CScriptParser::PopCall(game.script_.call_stack, caller, sizeof caller);
    // PopCall answers -1 for an empty stack, so a "Return" without a caller is passed over.
    if (position < 0) {
        return kScriptDone;
    }
    // A calling script that can no longer be read leaves reading where it is rather than at
    // a position of another script.
    if (caller[0] != '\0' && !game.LoadScript(caller)) {
        return kScriptDone;
    }
    // Set only once the calling script is in place, since the position is an offset into that
    // script's text. An entry with an empty name loads nothing and moves within the current
    // script.
    game.read_position_ = position;
    game.read_marks_.RecountStops(game.script_.name, position);
    return kScriptDone;
}

int CScriptCommands::KeyWait(CGameMain& game, const SCommandArgs&) {
    // current_window_ indexes the array unchecked here, so whatever sets it must keep it in range.
    SMessageWindow& window = game.windows_[game.current_window_];
    game.key_wait_ = 1;
    game.voice_at_page_stop_ = game.IsVoicePlaying();
    window.layout.vertical = window.style.vertical;
    return kScriptPageWait;
}

// Answers the same page wait as KeyWait, but arms a timer from argument 0 instead of setting
// key_wait_.
int CScriptCommands::TimedWait(CGameMain& game, const SCommandArgs& args) {
    game.SetTimedWait(game.ResolveNumber(args[0]));
    return kScriptPageWait;
}

int CScriptCommands::SceneSet(CGameMain& game, const SCommandArgs& args) {
    core::CopyText(args[0], game.scene_title_, sizeof game.scene_title_);
    // Comes after the copy, so that a caption built from the scene title sees the new one.
    game.UpdateButtonCaption();
    return kScriptDone;
}

int CScriptCommands::TitleReturn(CGameMain& game, const SCommandArgs&) {
    game.ReturnToTitle();
    return kScriptStopFrame;
}

int CScriptCommands::SystemIcon(CGameMain& game, const SCommandArgs& args) {
    const int on = args.IsOn(0) ? 1 : 0;
    game.system_icons_ = on;
    // ShowSystemIcons takes the opposite sense of system_icons_: "ON" stores 1 and passes 0. Any
    // other argument, or none, stores 0 and passes 1.
    game.ShowSystemIcons(on ? 0 : 1);
    return kScriptStopFrame;
}

int CScriptCommands::WinOnOff(CGameMain& game, const SCommandArgs& args) {
    // Both names share this body, so the switch comes from the command name; argument 0 only asks
    // for a fade.
    const int on = CScriptParser::Equals(args.name, "WinOn") ? 1 : 0;
    SWindowStyle& style = game.windows_[game.current_window_].style;
    style.hidden = on ? 0 : 1;
    game.system_icons_ = on;
    game.ShowSystemIcons(on ? 0 : 1);
    // "WinOff" with "ON" sets hidden to 1 and fade to 255. With skip or effects-off set, or
    // without the "ON", fade is 0.
    style.fade = !SkipsEffects(game) && args.IsOn(0) ? 255 : 0;
    return kScriptStyleChanged;
}

int CScriptCommands::RkoScope(CGameMain& game, const SCommandArgs& args) {
    game.SetLetterbox(args.IsOn(0) ? 1 : 0, args.IsOn(1) ? 1 : 0);
    // Set whether the letterbox is switched on or off. A missing second argument counts as off.
    game.layer_effects_running_ = 1;
    return kScriptDone;
}
