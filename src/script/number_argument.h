// How the script reads a number argument: the value of the numeric variable of that name,
// else the text read as a decimal integer.
#pragma once

#include <cstdint>

class CVariableManager;

namespace script {

// The text read the way the C library's atoi reads it (leading white space, an optional sign,
// digits up to the first other character; 0 when there are none), except that a value beyond
// the 32-bit range saturates at its end instead of overflowing.
int32_t ReadDecimal(const char* text);

// The whole rule of a number argument; the game main object's ResolveNumber is this call.
int32_t ResolveNumber(const CVariableManager& variables, const char* text);

}  // namespace script
