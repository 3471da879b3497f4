// Reads an arbitrary "variable.csv" and uses every declared name the way commands do.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "fuzz_check.h"
#include "script/number_argument.h"
#include "script/variable_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> text(data, data + size);
    static CGameApp app;
    // Made anew for each input while the app is kept for the run, so the variables of one input
    // are not there for the next.
    CVariableManager variables(app);
    Check(variables.LoadText(text.data(), static_cast<int>(text.size())) == 1);

    const std::string as_text(text.begin(), text.end());
    script::ResolveNumber(variables, as_text.c_str());
    for (int i = 0; i < variables.GetNumericCount(); ++i) {
        // One byte longer than the field and zeroed, so the copy is terminated even when a name
        // takes up all kVariableNameSize bytes.
        char name[kVariableNameSize + 1] = {};
        std::memcpy(name, variables.GetNumericAt(i)->name, kVariableNameSize);
        Check(variables.SetValue(name, script::ResolveNumber(variables, name), 1) == 1);
        const SNumericVariable* record = variables.FindNumeric(name);
        Check(record != nullptr);
        // The clamping rule: the minimum when below it, the maximum when at or above it.
        Check(record->value == record->minimum || record->value == record->maximum ||
              (record->value > record->minimum && record->value < record->maximum));
    }
    for (int i = 0; i < variables.GetStringCount(); ++i) {
        char name[kVariableNameSize + 1] = {};
        std::memcpy(name, variables.GetStringAt(i)->name, kVariableNameSize);
        char value[kStringValueSize];
        // The output size is 1 for the first variable and grows by one up to kStringValueSize,
        // then starts over, so it never exceeds value.
        Check(variables.GetString(name, value, 1 + i % kStringValueSize) == 1);
        // c_str() ends the value at the input's first zero byte, but it can still be longer than
        // the field.
        Check(variables.SetString(name, as_text.c_str(), 1) == 1);
        Check(strnlen(variables.FindString(name)->value, kStringValueSize) < kStringValueSize);
    }
    return 0;
}
