// The key table: which of the 28 system actions each of the 36 input slots (mouse buttons,
// wheel and keys) carries out, read once at start-up from "system2.lib".
#pragma once

#include <cstdint>

class CKeyConfig {
  public:
    static constexpr int kSlotCount = 36;

    // Clears every slot, then binds slot 0, 1, ... to the keyword of each line after the
    // header: the whole text after the line's first comma. 0 when given no text.
    int Load(const char* text, int length);
    // The action id (1 to 28) of a keyword compared byte for byte; 0 for any other text.
    static int ActionFromName(const char* keyword);
    // The slot's action; 0 for no action and for slots outside 0 to 35.
    int GetAction(int slot) const;

  private:
    int32_t actions_[kSlotCount] = {};
};
