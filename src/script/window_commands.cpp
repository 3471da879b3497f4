// The commands that choose the current message window and change its look, put computed
// text, ruby, icons and the face into it.
#include <algorithm>
#include <cstring>

#include "core/sjis_text.h"

#include "core/number_text.h"
#include "script/game_main.h"
#include "script/message_text.h"
#include "script/script_commands.h"
#include "script/variable_manager.h"

namespace {

// The same size as a string variable's value, so WinText can take one whole.
constexpr int kComputedTextSize = 256;
// Used by Face when the script gives no scale.
constexpr int kDefaultFaceScale = 50;
// Far beyond any screen, yet small enough that the layout's sums of positions, offsets and
// cell sizes stay inside int: script numbers that become positions and sizes are kept here.
constexpr int32_t kLargestPosition = 1 << 20;
// That is 65536, where positions may reach 1048576.
constexpr int32_t kLargestSize = 1 << 16;

// The limit holds on both sides of zero, so negative numbers pass: with limit 65536, -70000
// becomes -65536.
int32_t Bounded(int32_t value, int32_t limit) {
    return std::clamp(value, -limit, limit);
}

// A position or colour argument: "-" keeps the current value.
int32_t NumberOrKeep(const CGameMain& game, const char* argument, int32_t current) {
    // Only a lone "-" keeps the value; "-5" differs from it and is resolved as a number.
    return std::strcmp(argument, "-") == 0 ? current : game.ResolveNumber(argument);
}

// A kept value goes through the bounds as well.
int32_t PositionOrKeep(const CGameMain& game, const char* argument, int32_t current) {
    return Bounded(NumberOrKeep(game, argument, current), kLargestPosition);
}

// Sizes have no "-" form; the argument is always resolved.
int32_t Size(const CGameMain& game, const char* argument) {
    return Bounded(game.ResolveNumber(argument), kLargestSize);
}

// Takes the first three arguments as the three colour bytes, and "-" keeps that one byte. The cast
// keeps the low eight bits, so 256 is stored as 0.
void SetColour(const CGameMain& game, const SCommandArgs& args, uint8_t* colour) {
    for (int i = 0; i < 3; ++i) {
        colour[i] = static_cast<uint8_t>(NumberOrKeep(game, args[i], colour[i]));
    }
}

}  // namespace

// Indexes without a check, so current_window_ must hold a valid index; WinCurrent tests a number
// before storing it.
SMessageWindow& CScriptCommands::CurrentWindow(CGameMain& game) {
    return game.windows_[game.current_window_];
}

int CScriptCommands::WinCurrent(CGameMain& game, const SCommandArgs& args) {
    const int n = game.ResolveNumber(args[0]);
    if (!game.IsWindowIndex(n)) {
        return kScriptDone;  // there are three windows only
    }
    // Set only after the test, so a wrong number leaves the earlier window current.
    game.current_window_ = n;
    game.ApplyTextOrigin(n);
    return kScriptStyleChanged;
}

int CScriptCommands::WinImage(CGameMain& game, const SCommandArgs& args) {
    // The frame surfaces are kept apart from the windows but share their index.
    CDirectDrawSurface& frame = game.window_surfaces_.windows[game.current_window_].frame;
    game.app_.LoadSurface(args[0], &frame, nullptr);
    // The name is recorded only when the surface holds pixels after the load; otherwise style and
    // text origin stay as they are.
    if (frame.HasPixels()) {
        game.ApplyTextOrigin(game.current_window_);
        SWindowStyle& style = CurrentWindow(game).style;
        core::CopyText(args[0], style.frame_name, sizeof style.frame_name);
    }
    return kScriptDone;
}

// One handler for a family of commands, told apart by the name they were called with. All act on
// the current window, and each path reports a changed style.
int CScriptCommands::WinStyle(CGameMain& game, const SCommandArgs& args) {
    SMessageWindow& window = CurrentWindow(game);
    SWindowStyle& style = window.style;
    const char* name = args.name;
    if (CScriptParser::Equals(name, "WinMsgLength")) {
        // The direction is held twice, for the style and for the layout, and both must change
        // together.
        style.vertical = window.layout.vertical = args.IsOn(0) ? 1 : 0;
    } else if (CScriptParser::Equals(name, "WinDefFontColor")) {
        SetColour(game, args, style.default_colour);
        // A new default takes effect at once, replacing a colour set by "WinFontColor".
        std::memcpy(style.colour, style.default_colour, sizeof style.colour);
    } else if (CScriptParser::Equals(name, "WinDefFontSize")) {
        // Sets the current size and the default with their copies, so "/WinFontSize" later returns
        // to this number.
        style.size = style.size_copy = style.default_size = style.default_size_copy =
            Size(game, args[0]);
    } else if (CScriptParser::Equals(name, "WinFrame")) {
        // The flag is stored reversed: an argument that is on means not hidden.
        style.hidden = args.IsOn(0) ? 0 : 1;
        // The fade starts at 255 only if the second argument is on and effects are not being
        // skipped.
        style.fade = args.IsOn(1) && !SkipsEffects(game) ? 255 : 0;
    } else if (CScriptParser::Equals(name, "WinPos")) {
        window.x = PositionOrKeep(game, args[0], window.x);
        window.y = PositionOrKeep(game, args[1], window.y);
    } else if (CScriptParser::Equals(name, "WinMsgHome")) {
        style.text_offset_x = PositionOrKeep(game, args[0], style.text_offset_x);
        style.text_offset_y = PositionOrKeep(game, args[1], style.text_offset_y);
        // The message text keeps its own offset, so it is told as well.
        game.app_.GetMessageText().SetTextOffset(style.text_offset_x, style.text_offset_y);
    } else if (CScriptParser::Equals(name, "WinFontColor")) {
        SetColour(game, args, style.colour);
    } else if (CScriptParser::Equals(name, "/WinFontColor")) {
        std::memcpy(style.colour, style.default_colour, sizeof style.colour);
    } else if (CScriptParser::Equals(name, "WinFontSize")) {
        style.size = style.size_copy = Size(game, args[0]);
    } else if (CScriptParser::Equals(name, "/WinFontSize")) {
        style.size = style.default_size;
        style.size_copy = style.default_size_copy;
    }
    return kScriptStyleChanged;
}

int CScriptCommands::WinClear(CGameMain& game, const SCommandArgs& args) {
    // With no argument -1 is passed in place of a window number.
    game.ClearWindow(args[0][0] == '\0' ? -1 : game.ResolveNumber(args[0]));
    return kScriptDone;
}

// "WinNumber" accepts numeric variables only. The other names try a numeric variable first and
// then a string, so a numeric one wins when both share a name. An unknown name adds nothing.
int CScriptCommands::WinText(CGameMain& game, const SCommandArgs& args) {
    const CVariableManager& variables = game.variables_;
    const SNumericVariable* number = variables.FindNumeric(args[0]);
    char text[kComputedTextSize] = {};
    if (CScriptParser::Equals(args.name, "WinNumber")) {
        if (number == nullptr) {
            return kScriptDone;
        }
        // The options are tied to their places: "Full" counts only as the second argument and
        // "Comma" only as the third.
        core::NumberToText(text, sizeof text, number->value, CScriptParser::Equals(args[1], "Full"),
                           CScriptParser::Equals(args[2], "Comma"));
    } else if (number != nullptr) {
        core::NumberToText(text, sizeof text, number->value, 0, 0);
    } else if (!variables.GetString(args[0], text, sizeof text)) {
        return kScriptDone;
    }
    game.AddWindowText(text);
    return kScriptDone;
}

// Writes straight into the current window's layout, as WinEmo does, not through AddWindowText.
int CScriptCommands::WinRubi(CGameMain& game, const SCommandArgs& args) {
    game.app_.GetMessageText().AddTextWithRuby(CurrentWindow(game).layout, args[0], kMaxCells,
                                               args[1]);
    return kScriptDone;
}

int CScriptCommands::WinEmo(CGameMain& game, const SCommandArgs& args) {
    game.app_.GetMessageText().AddIcon(CurrentWindow(game).layout, args[0]);
    return kScriptDone;
}

int CScriptCommands::WinAlign(CGameMain& game, const SCommandArgs& args) {
    // The place in this list is the number stored: 0, 1 or 2. The comparison is by bytes, so these
    // literals must be in the encoding of the script text.
    static constexpr const char* kAlignments[] = {"左", "中", "右"};
    SWindowStyle& style = CurrentWindow(game).style;
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(args[0], kAlignments[i]) == 0) {
            style.alignment = i;
        }
    }
    // Runs even when no name matched and the alignment stayed the same.
    game.ApplyTextOrigin(game.current_window_);
    return kScriptDone;
}

// The name is cleared first, so a call without one leaves face_name_ empty and passes null to
// SetFace. The scale is stored in either case.
int CScriptCommands::Face(CGameMain& game, const SCommandArgs& args) {
    std::memset(game.face_name_, 0, sizeof game.face_name_);
    game.face_scale_ = args[1][0] == '\0' ? kDefaultFaceScale : Size(game, args[1]);
    if (args[0][0] == '\0') {
        game.SetFace(nullptr, game.face_scale_);
    } else {
        core::CopyText(args[0], game.face_name_, sizeof game.face_name_);
        // Passes the game's own copy, which may have been cut to the size of face_name_, and not
        // the argument.
        game.SetFace(game.face_name_, game.face_scale_);
    }
    return kScriptDone;
}
