// The six tarot slots that the script fills and the tarot pick reveals.
#include <cstring>

#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/slot_target.h"

namespace {

constexpr int kSixthCard = 6;  // the script's slot 6 is kept in slot 5

}  // namespace

// Accepts 0 to 6 for six stored slots. Numbers 5 and 6 share the last one, so the later call
// replaces the earlier.
int CGameMain::SetTarotSlot(int n, const char* first, const char* second, const char* text,
                            int value) {
    const int index = n == kSixthCard ? kTarotSlots - 1 : n;
    if (n < 0 || n > kSixthCard) {
        return 0;
    }
    STarotSlot& slot = tarot_[index];
    slot = {};
    script::SetSlotTarget(slot, first, second);
    slot.value = value;
    // Keeps the script's own number, not the index: it is the only thing that tells 6 from 5
    // afterwards.
    slot.kind = n;
    core::CopyText(text, slot.text, sizeof slot.text);
    return 1;
}

// -1 clears every slot by calling itself for each index; another index out of range returns 0.
int CGameMain::ClearTarotSlot(int i) {
    if (i == -1) {
        for (int n = 0; n < kTarotSlots; ++n) {
            ClearTarotSlot(n);
        }
        return 1;
    }
    STarotSlot* slot = GetTarotSlot(i);
    if (slot == nullptr) {
        return 0;
    }
    slot->value = 0;
    std::memset(slot->file, 0, sizeof slot->file);
    std::memset(slot->label, 0, sizeof slot->label);
    slot->kind = 0;
    return 1;
}

STarotSlot* CGameMain::GetTarotSlot(int index) {
    return index >= 0 && index < kTarotSlots ? &tarot_[index] : nullptr;
}

int CGameMain::JumpTarotSlot(int i) {
    const STarotSlot* slot = GetTarotSlot(i);
    if (slot == nullptr) {
        return 0;
    }
    JumpToTarget(slot->file, slot->label);
    // A card set as 6 gives 1, the same result as slot 0. Otherwise the result counts from 1: slot
    // 2 gives 3, and slot 5 set as 5 gives 6.
    tarot_result_ = slot->kind == kSixthCard ? 1 : i + 1;
    return 1;
}

int CGameMain::OpenTarot() {
    // Refused while layer effects run or the game task is not running, because opening takes that
    // task out of the list.
    if (!IsRunning() || layer_effects_running_) {
        return 0;
    }
    return OpenOverGame(script::GameScreenId::kTarot);
}
