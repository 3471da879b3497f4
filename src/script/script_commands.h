// The command executor's table: every script command name in the order the executor
// compares them, with what each one does.
#pragma once

#include <cstdint>

#include "script/script_parser.h"

class CGameMain;
struct SMessageWindow;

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
    // The tween commands whose wait argument sits at `WaitArg`: with it "ON" (and neither skip
    // nor effects-off) the duration in frames becomes a timed wait and the page stops.
    template <int WaitArg>
    static int Tween(CGameMain& game, const SCommandArgs& args);
    static int ImageMove(CGameMain& game, const SCommandArgs& args);
    // Whether skip or effects-off is on: timed effects then do not wait.
    static bool SkipsEffects(const CGameMain& game);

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

    static int Jump(CGameMain& game, const SCommandArgs& args);
    static int JumpR(CGameMain& game, const SCommandArgs& args);
    static int JumpClear(CGameMain& game, const SCommandArgs& args);
    static int Return(CGameMain& game, const SCommandArgs& args);
    static int KeyWait(CGameMain& game, const SCommandArgs& args);
    static int TimedWait(CGameMain& game, const SCommandArgs& args);
    static int SltRun(CGameMain& game, const SCommandArgs& args);
    static int SceneSet(CGameMain& game, const SCommandArgs& args);
    static int TitleReturn(CGameMain& game, const SCommandArgs& args);
    static int SystemIcon(CGameMain& game, const SCommandArgs& args);
    static int WinOnOff(CGameMain& game, const SCommandArgs& args);
    static int RkoScope(CGameMain& game, const SCommandArgs& args);
    static int SaveRun(CGameMain& game, const SCommandArgs& args);

    static const Entry kTable[];
};
