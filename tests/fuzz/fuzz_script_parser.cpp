// Walks an arbitrary script the way the stepper and the read marks do: every item, every
// tag taken apart, the label table built and searched, the call stack pushed and popped.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/game_app.h"
#include "fuzz_check.h"
#include "script/script_parser.h"

namespace {

void TakeApart(const char* tag, int out_size) {
    char name[CScriptParser::kArgSize];
    const int count = CScriptParser::GetCommand(tag, name, out_size);
    Check(count >= 0 && count <= CScriptParser::kMaxArgs);
    for (int i = 0; i <= count; ++i) {
        char arg[CScriptParser::kArgSize];
        const int found = CScriptParser::GetArg(tag, i, arg, out_size);
        Check(i == count || found == 1);
        if (found) {
            Check(static_cast<int>(std::strlen(arg)) < out_size);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte picks the output sizes, so that cuts are reached as well as whole items.
    const int item_size = 2 + data[0] % 64 * 16;
    const int arg_size = 1 + data[0] % 8 * 37;
    const int window_has_text = data[0] >> 7;
    const std::string copy(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Exactly the script's bytes on the heap, as the file loader hands them out.
    SScriptState state;
    state.size = static_cast<int>(copy.size());
    char* text = new char[copy.size()];
    std::memcpy(text, copy.data(), copy.size());
    state.text = reinterpret_cast<uint8_t*>(text);

    static CGameApp app;
    static CScriptParser parser(app);
    char item[CScriptParser::kWorkSize];
    for (int pos = 0; pos < state.size;) {
        const int next = parser.NextItem(text, state.size, pos, item, item_size, window_has_text);
        Check(next > pos && next <= state.size);
        Check(static_cast<int>(std::strlen(item)) < item_size);
        if (!CScriptParser::IsText(item)) {
            TakeApart(item, arg_size);
            CScriptParser::PushCall(state.call_stack, next, item);
        } else if (state.call_stack.top > 0 && item[0] == 'R') {
            char name[kScriptNameSize];
            Check(CScriptParser::PopCall(state.call_stack, name, arg_size % kScriptNameSize) >= 0);
        }
        char trimmed[CScriptParser::kWorkSize];
        std::memcpy(trimmed, item, sizeof trimmed);
        CScriptParser::Trim(trimmed);
        pos = next;
    }

    CScriptParser::BuildLabels(state);
    Check(state.label_count == CScriptParser::CountLabels(text, state.size));
    for (int i = 0; i < state.label_count; ++i) {
        char name[kLabelNameSize + 1] = {};
        std::memcpy(name, state.labels[i].name, kLabelNameSize);
        const int position = CScriptParser::FindLabel(state, name);
        Check(position > 0 && position < state.size);
    }
    CScriptParser::ClearCallStack(state);
    delete[] text;
    return 0;
}
