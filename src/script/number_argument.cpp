/*
 * Looks for a variable before reading digits, so a numeric variable named 10 that holds 3 makes
 * the text 10 give 3.
 */
#include "script/number_argument.h"

#include "core/decimal_reader.h"
#include "script/variable_manager.h"

namespace script {

int32_t ResolveNumber(const CVariableManager& variables, const char* text) {
    if (const SNumericVariable* variable = variables.FindNumeric(text)) {
        return variable->value;
    }
    return core::ReadDecimal(text);
}

}  // namespace script
