/*
 * Turns a virtual-key code into its slot by a range test for the function keys and a linear table
 * search for the others.
 */
#include "core/input_slots.h"

#include "platform/window_messages.h"

namespace core {

int KeySlot(uint32_t virtual_key) {
    using namespace platform;
    struct Key {
        uint32_t code;
        int slot;
    };
    static constexpr Key kKeys[] = {
        {VK_RETURN, 4}, {VK_SPACE, 5},   {VK_CONTROL, 6}, {VK_SHIFT, 7}, {VK_BACK, 8},
        {VK_DELETE, 9}, {VK_INSERT, 10}, {VK_HOME, 11},   {VK_END, 12},  {VK_PRIOR, 13},
        {VK_NEXT, 14},  {VK_ESCAPE, 15}, {'S', 28},       {'L', 29},     {'O', 30},
    };
    // The function-key codes are consecutive and fill slots 16 to 27, so VK_F5 gives 16 + 4 = 20.
    if (virtual_key >= VK_F1 && virtual_key <= VK_F12) {
        return 16 + static_cast<int>(virtual_key - VK_F1);
    }
    for (const Key& key : kKeys) {
        if (key.code == virtual_key) {
            return key.slot;
        }
    }
    return -1;
}

}  // namespace core
