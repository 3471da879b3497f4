// ".lib" tables: table text stored with every byte raised by the first byte of the key text.
#pragma once

#include <cstddef>
#include <cstdint>

// Restores a ".lib" table in place. Only the key text's first byte takes effect, because the
// key position returns to the start after every byte; an empty key changes nothing.
void DescrambleLib(uint8_t* bytes, size_t length, const char* key);
