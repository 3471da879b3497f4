// The commands that fill and open the text choices, the image-map choice and the tarot
// slots, and open the save screen.
#include <cstring>

#include "core/mouse.h"
#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/kidoku_manager.h"
#include "script/message_text.h"
#include "script/save_file.h"
#include "script/script_commands.h"
#include "script/slot_target.h"

namespace {

constexpr char kCrossLayout[] = "特殊";

// A "txt" extension, compared ignoring case.
bool HasTxtExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && CScriptParser::Equals(dot + 1, "txt");
}

}  // namespace

SChoiceSlot* CScriptCommands::ChoiceSlot(CGameMain& game, const SCommandArgs& args) {
    const int n = game.ResolveNumber(args[0]);
    return n >= 0 && n < kChoiceSlots ? &game.choice_.slots[n] : nullptr;
}

int CScriptCommands::SltAdd(CGameMain& game, const SCommandArgs& args) {
    SChoiceSlot* slot = ChoiceSlot(game, args);
    if (slot == nullptr) {
        return kScriptDone;  // there are five slots only
    }
    *slot = {};
    slot->enabled = 1;
    const bool with_file = args.count >= 4;
    script::SetSlotTarget(*slot, args[1], with_file ? args[2] : "");
    core::CopyText(args[with_file ? 3 : 2], slot->text, sizeof slot->text);
    // The tag just read is counted, so its own ordinal is one less. The read flag is taken
    // by the same number the pick marks, never by a running count that a jump or a load
    // can move.
    CKidokuManager& marks = game.read_marks_;
    const int counted = marks.CountChoices(game.script_.name, game.read_position_);
    slot->choice_number = counted > 0 ? counted - 1 : 0;
    slot->read = marks.IsChoiceTaken(slot->choice_number);
    marks.NextChoice();
    return kScriptDone;
}

int CScriptCommands::SltDel(CGameMain& game, const SCommandArgs& args) {
    if (args[0][0] == '\0') {
        for (SChoiceSlot& slot : game.choice_.slots) {
            slot = {};
        }
    } else if (SChoiceSlot* slot = ChoiceSlot(game, args)) {
        *slot = {};
    }
    game.app_.GetMessageText().ClearLayout(game.choice_window_.layout);
    return kScriptDone;
}

int CScriptCommands::SltChar(CGameMain& game, const SCommandArgs& args) {
    if (SChoiceSlot* slot = ChoiceSlot(game, args)) {
        slot->character_value = game.ResolveNumber(args[1]);
    }
    return kScriptDone;
}

int CScriptCommands::SltRun(CGameMain& game, const SCommandArgs& args) {
    SChoiceLayout& layout = game.choice_layout_;
    layout.button_layout = CScriptParser::Equals(args[0], kCrossLayout) ? 1 : 0;
    layout.fly_out_finished = 0;
    layout.fly_out_counter = 0;
    CMessageText& text = game.app_.GetMessageText();
    SMessageLayout& page = game.choice_window_.layout;
    text.ClearLayout(page);
    int enabled = 0;
    for (int i = 0; i < kChoiceSlots; ++i) {
        const SChoiceSlot& slot = game.choice_.slots[i];
        if (!slot.enabled) {
            continue;
        }
        ++enabled;
        text.BeginLink(page, i, page.cell_count);
        text.AddText(page, slot.text, kMaxCells);
        text.AddText(page, "\r", kMaxCells);
        text.EndLink(page, i, page.cell_count);
        text.SetLinkName(page, i, slot.text);
    }
    // Nothing to choose, or a cross whose only enabled slot is slot 4, which has no
    // button: the choice stays closed and the script goes on.
    bool pickable = enabled > 0;
    if (layout.button_layout == 1) {
        pickable = false;
        for (int i = 0; i < kChoiceSlots - 1; ++i) {
            pickable = pickable || game.choice_.slots[i].enabled != 0;
        }
    }
    if (!pickable) {
        return kScriptDone;
    }
    text.RenderPage(page, &game.window_surfaces_.choice_area, 0, 1);
    const SMessageWindow& current = CurrentWindow(game);
    game.choice_window_.x = current.x;
    game.choice_window_.y = current.y;
    game.choice_.choosing = 1;
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    game.choice_.hovered = game.HitTestChoice(x, y);
    if (game.settings_[SGameSettings::kSkipOffAfterChoice] == 1) {
        game.resume_skip_after_choice_ = 0;
    } else if (game.GetSkipMode()) {
        game.resume_skip_after_choice_ = 1;
    }
    // The state at the choice, which the player may load again (scene mode 0 only).
    game.SaveGame(script::kChoiceSaveName);
    return kScriptScreenOpened;
}

int CScriptCommands::SltMaskHitSet(CGameMain& game, const SCommandArgs& args) {
    game.SetMaskHitPicture(args[0]);
    return kScriptDone;
}

int CScriptCommands::SltMaskOverSet(CGameMain& game, const SCommandArgs& args) {
    game.SetMaskHover(game.ResolveNumber(args[0]), args[1], 0, 0);
    return kScriptDone;
}

int CScriptCommands::SltMaskDel(CGameMain& game, const SCommandArgs& args) {
    game.ClearMaskSlot(args[0][0] == '\0' ? -1 : game.ResolveNumber(args[0]));
    return kScriptDone;
}

int CScriptCommands::SltMaskAdd(CGameMain& game, const SCommandArgs& args) {
    const int n = game.ResolveNumber(args[0]);
    // -1 and other numbers outside 0..9 name no slot; -1 must not clear them all.
    if (n < 0 || n >= kMaskSlots) {
        return kScriptDone;
    }
    const bool with_file = HasTxtExtension(args[1]);
    const int colour = with_file ? 3 : 2;
    game.SetMaskSlot(n, args[1], with_file ? args[2] : "", game.ResolveNumber(args[colour]),
                     game.ResolveNumber(args[colour + 1]), game.ResolveNumber(args[colour + 2]));
    return kScriptDone;
}

int CScriptCommands::SltMaskRun(CGameMain& game, const SCommandArgs&) {
    game.mask_choice_.selecting = 1;
    return kScriptMaskChoice;
}

int CScriptCommands::TarotAdd(CGameMain& game, const SCommandArgs& args) {
    const bool with_file = args.count >= 5;
    game.SetTarotSlot(game.ResolveNumber(args[0]), args[3], with_file ? args[4] : "", args[1],
                      game.ResolveNumber(args[2]));
    return kScriptDone;
}

int CScriptCommands::TarotDel(CGameMain& game, const SCommandArgs&) {
    game.ClearTarotSlot(-1);
    return kScriptDone;
}

int CScriptCommands::TarotRun(CGameMain& game, const SCommandArgs&) {
    game.OpenWhenSettled(&CGameMain::OpenTarot);
    return kScriptScreenOpened;
}

int CScriptCommands::SaveRun(CGameMain& game, const SCommandArgs&) {
    game.RunSaveScreen();
    return kScriptScreenOpened;
}
