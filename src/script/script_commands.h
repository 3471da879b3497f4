// The command executor's table: every script command name in the order the executor
// compares them, with what each one does.
#pragma once

#include <cstdint>

#include "script/script_parser.h"

class CGameMain;
struct SChoiceSlot;
struct SImageObject;
struct SMessageWindow;
struct SZoomObject;

// One command taken apart: its name and a zero-filled array of its arguments.
struct SCommandArgs {
    char name[CScriptParser::kArgSize];
    int count;
    char args[CScriptParser::kMaxArgs][CScriptParser::kArgSize];

    const char* operator[](int index) const {
        return index >= 0 && index < CScriptParser::kMaxArgs ? args[index] : "";
    }
    bool IsOn(int index) const { return CScriptParser::Equals((*this)[index], "ON") != 0; }
};

class CScriptCommands {
  public:
    // A command body answers its result, or kPassOn to let a later entry of the same name run.
    static constexpr int kPassOn = -1;
    using Body = int (*)(CGameMain& game, const SCommandArgs& args);
    struct Entry {
        const char* name;
        Body body;
    };

    static int Run(CGameMain& game, const SCommandArgs& args);

  private:
    template <int Result>
    static int Answer(CGameMain&, const SCommandArgs&) {
        return Result;
    }
    // Whether skip or effects-off is on: timed effects then do not wait.
    static bool SkipsEffects(const CGameMain& game);

    // Image and zoom layers.
    // The layer argument 0 names; null when the table has none.
    static SImageObject* Layer(CGameMain& game, const SCommandArgs& args);
    static SZoomObject* Zoom(CGameMain& game, const SCommandArgs& args);
    // A tween has started: layer effects run, and with the wait argument "ON" the page
    // waits frames x 1000 / 30 ms.
    static int EffectStarted(CGameMain& game, const SCommandArgs& args, int frames, int wait_arg);
    // The position form from argument `first`: a column and a priority, or x, y ("-" keeps)
    // and a priority. Skipped when its first argument is empty unless `always`.
    static void ApplyPosition(CGameMain& game, int n, const SCommandArgs& args, int first,
                              bool always);
    // "ImageFade" and "ZoomFade": in with "ON", else out.
    template <class Layered>
    static int Fade(CGameMain& game, const SCommandArgs& args, Layered* layer);
    // A freshly loaded picture: part applied, visible, its CG-seen bit set.
    static void ShowLoaded(CGameMain& game, SImageObject& layer);
    static int ImageCreate(CGameMain& game, const SCommandArgs& args);
    static int ImageInit(CGameMain& game, const SCommandArgs& args);
    static int BgInit(CGameMain& game, const SCommandArgs& args);
    static int ChrInit(CGameMain& game, const SCommandArgs& args);
    static int Image(CGameMain& game, const SCommandArgs& args);
    static int ImageLoad(CGameMain& game, const SCommandArgs& args);
    static int ImageLoadEye(CGameMain& game, const SCommandArgs& args);
    static int ImagePos(CGameMain& game, const SCommandArgs& args);
    static int ImageVisible(CGameMain& game, const SCommandArgs& args);
    static int ImageRGBA(CGameMain& game, const SCommandArgs& args);
    // "ImageReverse", "ImageNegaposi" and "ImageMono": one flag of the part.
    static int ImagePartFlag(CGameMain& game, const SCommandArgs& args);
    static int ImageRate(CGameMain& game, const SCommandArgs& args);
    static int ImageMove(CGameMain& game, const SCommandArgs& args);
    static int ImageFade(CGameMain& game, const SCommandArgs& args);
    // "ImageShake" (random jolts) and "ImageShake2" (sine sway).
    static int ImageShake(CGameMain& game, const SCommandArgs& args);
    static int ImagePry(CGameMain& game, const SCommandArgs& args);
    static int ImageParts(CGameMain& game, const SCommandArgs& args);
    static int ImagePartsDel(CGameMain& game, const SCommandArgs& args);
    static int ImageMoveRate(CGameMain& game, const SCommandArgs& args);
    static int ZoomCreate(CGameMain& game, const SCommandArgs& args);
    static int ZoomInit(CGameMain& game, const SCommandArgs& args);
    static int ZoomVisible(CGameMain& game, const SCommandArgs& args);
    // "ZoomDst" and "ZoomSrc".
    static int ZoomRect(CGameMain& game, const SCommandArgs& args);
    static int ZoomMove(CGameMain& game, const SCommandArgs& args);
    static int ZoomFade(CGameMain& game, const SCommandArgs& args);

    // Weather: the three effects' switches and their four settings.
    static int Weather(CGameMain& game, const SCommandArgs& args);

    // Flow and variables.
    static int StoreNumber(CGameMain& game, const char* name, int64_t value);
    static int MovString(CGameMain& game, const SCommandArgs& args);
    static int AddString(CGameMain& game, const SCommandArgs& args);
    // "Mov", "Add", "Sub", "Mul", "Div", "Mod", "Inc" and "Dec" on numeric variables.
    static int Arithmetic(CGameMain& game, const SCommandArgs& args);
    static int Rnd(CGameMain& game, const SCommandArgs& args);
    static int IsConditionTrue(const CGameMain& game, const char* condition);
    static int If(CGameMain& game, const SCommandArgs& args);

    // Windows and text.
    static SMessageWindow& CurrentWindow(CGameMain& game);
    static int WinCurrent(CGameMain& game, const SCommandArgs& args);
    static int WinImage(CGameMain& game, const SCommandArgs& args);
    // The commands that change the current window's style fields.
    static int WinStyle(CGameMain& game, const SCommandArgs& args);
    static int WinClear(CGameMain& game, const SCommandArgs& args);
    // "WinNumber" and "WinString": a variable's value as text in the current window.
    static int WinText(CGameMain& game, const SCommandArgs& args);
    static int WinRubi(CGameMain& game, const SCommandArgs& args);
    static int WinEmo(CGameMain& game, const SCommandArgs& args);
    static int WinAlign(CGameMain& game, const SCommandArgs& args);
    static int Face(CGameMain& game, const SCommandArgs& args);

    // Sound: the 18 script channels and their records.
    static int SoundInit(CGameMain& game, const SCommandArgs& args);
    static int SoundLoad(CGameMain& game, const SCommandArgs& args);
    static int SoundPlay(CGameMain& game, const SCommandArgs& args);
    static int SoundRun(CGameMain& game, const SCommandArgs& args);
    static int SoundLoop(CGameMain& game, const SCommandArgs& args);
    static int SoundDir(CGameMain& game, const SCommandArgs& args);
    static int SoundMute(CGameMain& game, const SCommandArgs& args);
    static int SoundVolume(CGameMain& game, const SCommandArgs& args);
    static int SoundLoopPos(CGameMain& game, const SCommandArgs& args);
    static int SoundFade(CGameMain& game, const SCommandArgs& args);

    static int Jump(CGameMain& game, const SCommandArgs& args);
    static int JumpR(CGameMain& game, const SCommandArgs& args);
    static int JumpClear(CGameMain& game, const SCommandArgs& args);
    static int Return(CGameMain& game, const SCommandArgs& args);
    static int KeyWait(CGameMain& game, const SCommandArgs& args);
    static int TimedWait(CGameMain& game, const SCommandArgs& args);
    // Choices and the tarot slots.
    // The text-choice slot argument 0 names; null outside 0..4.
    static SChoiceSlot* ChoiceSlot(CGameMain& game, const SCommandArgs& args);
    static int SltAdd(CGameMain& game, const SCommandArgs& args);
    static int SltDel(CGameMain& game, const SCommandArgs& args);
    static int SltChar(CGameMain& game, const SCommandArgs& args);
    static int SltRun(CGameMain& game, const SCommandArgs& args);
    static int SltMaskHitSet(CGameMain& game, const SCommandArgs& args);
    static int SltMaskOverSet(CGameMain& game, const SCommandArgs& args);
    static int SltMaskDel(CGameMain& game, const SCommandArgs& args);
    static int SltMaskAdd(CGameMain& game, const SCommandArgs& args);
    static int SltMaskRun(CGameMain& game, const SCommandArgs& args);
    static int TarotAdd(CGameMain& game, const SCommandArgs& args);
    static int TarotDel(CGameMain& game, const SCommandArgs& args);
    static int TarotRun(CGameMain& game, const SCommandArgs& args);
    // Movies: result 6 when the movie plays, 0 when it does not.
    static int ImageMovieLoad(CGameMain& game, const SCommandArgs& args);
    static int ImageMovieStop(CGameMain& game, const SCommandArgs& args);
    static int ImageMoviePause(CGameMain& game, const SCommandArgs& args);
    static int SceneSet(CGameMain& game, const SCommandArgs& args);
    static int TitleReturn(CGameMain& game, const SCommandArgs& args);
    static int SystemIcon(CGameMain& game, const SCommandArgs& args);
    static int WinOnOff(CGameMain& game, const SCommandArgs& args);
    static int RkoScope(CGameMain& game, const SCommandArgs& args);
    static int SaveRun(CGameMain& game, const SCommandArgs& args);
    // "Update": the old scene into Src, the new one into Dst, and the transition it names.
    static int Update(CGameMain& game, const SCommandArgs& args);

    static const Entry kTable[];
};
