// The small per-game tables of the data archive: Shift-JIS CSV, one row a line, read through
// the application's file loader.
#pragma once

#include <cstdint>
#include <functional>

#include "core/archive_slots.h"
#include "script/game_services.h"

namespace script {

// Room for one line or field as the CSV routines return them.
constexpr int kTableFieldSize = 1024;

// Reads `name` from the archive of `slot` (the data archive unless told) and hands every line
// after the first `skip_lines` to `visit`, zero-ended and cut to a CSV line's length; `visit`
// answers false to stop. A ".lib" table is descrambled first. 0 when the file could not be
// read (the loader has logged it), else 1.
int ForEachTableLine(script::FileService& app, const char* name, int skip_lines,
                     const std::function<bool(const char* line)>& visit,
                     int slot = core::kDataArchive);

// Field n (from 0) of a line into out, zero-filled to out_size and cut on a character
// boundary; 0 when the field is empty or missing (out is then empty).
int ReadTableField(const char* line, int n, char* out, int out_size);

// Field n as a decimal integer; 0 when it is empty or missing.
int32_t ReadTableNumber(const char* line, int n);

}  // namespace script
