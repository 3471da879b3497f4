// The jump target of a choice or tarot slot from a command's texts: with a second text the
// first names the file and the second the label; alone, the text is a label of the current
// script. Both are cut whole to their fields.
#pragma once

#include "core/sjis_text.h"

namespace script {

template <class Slot>
void SetSlotTarget(Slot& slot, const char* first, const char* second) {
    const bool with_file = second != nullptr && second[0] != '\0';
    core::CopyText(with_file ? first : "", slot.file, sizeof slot.file);
    core::CopyText(with_file ? second : first, slot.label, sizeof slot.label);
}

}  // namespace script
