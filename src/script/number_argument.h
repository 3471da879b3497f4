// How the script reads a number argument: the value of the numeric variable of that name,
// else the text read as a decimal integer (core::ReadDecimal). The game main object's
// ResolveNumber is this one call.
#pragma once

#include <cstdint>

class CVariableManager;

namespace script {

int32_t ResolveNumber(const CVariableManager& variables, const char* text);

}  // namespace script
