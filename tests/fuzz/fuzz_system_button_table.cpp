// Reads an arbitrary system button table the way the bar does, and checks that every parent
// and top-level number it keeps names a button of the table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "screens/system_button_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> text(data, data + size);
    screens::SSystemButtonTable table;
    screens::ParseSystemButtonTable(text.data(), static_cast<int>(text.size()), table);
    const int count = static_cast<int>(table.buttons.size());
    for (const SSystemButton& button : table.buttons) {
        Check(button.parent == SSystemButton::kTopLevel ||
              (button.parent >= 0 && button.parent < count));
        Check(strnlen(button.name, sizeof button.name) < sizeof button.name);
    }
    Check(table.top_level_count >= 0 &&
          table.top_level_count <= screens::SSystemButtonTable::kMaxTopLevel);
    for (int k = 0; k < table.top_level_count; ++k) {
        const int n = table.top_level[k];
        Check(n >= 0 && n < count);
        Check(table.buttons[static_cast<size_t>(n)].parent == SSystemButton::kTopLevel);
    }
    return 0;
}
