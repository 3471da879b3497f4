// The input slots that mouse buttons, the wheel and keys feed, by which the key table binds
// them to system actions.
#pragma once

#include <cstdint>

namespace core {

enum InputSlot : int {
    kSlotWheelAway = 0,
    kSlotLeftButton = 2,
    kSlotRightButton = 3,
    kSlotEnter = 4,  // also the wheel turned toward the user
    kSlotMiddleButton = 9,
};

// The slot of a key by its virtual-key code; -1 for keys that feed none.
int KeySlot(uint32_t virtual_key);

}  // namespace core
