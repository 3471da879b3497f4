/*
 * Loads a CSV table, hands its lines one at a time to a visitor, and offers the two field readers
 * that a visitor can call on such a line.
 */
#include "script/table_lines.h"

#include <climits>
#include <cstring>

#include "core/archive_slots.h"
#include "core/csv_text.h"
#include "core/game_path.h"
#include "core/lib_table.h"

namespace script {

int ForEachTableLine(script::FileService& app, const char* name, int skip_lines,
                     const std::function<bool(const char* line)>& visit, int slot) {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    // Positions below are int, so a file above INT32_MAX bytes is refused like a failed load, and
    // its buffer is still released.
    if (!app.LoadFile(name, slot, &bytes, &size) || size > INT32_MAX) {
        app.FreeBuffer(&bytes);
        return 0;
    }
    if (core::HasExtension(name, "lib")) {
        // The bytes are descrambled in place, so this must come before the first line end is
        // looked for.
        DescrambleLib(bytes, size, core::kLibTableKey);
    }
    const char* text = reinterpret_cast<const char*>(bytes);
    const int length = static_cast<int>(size);
    int pos = 0;
    for (int skipped = 0; skipped < skip_lines && pos < length; ++skipped) {
        pos += CCsvText::SkipLine(text + pos, length - pos, '\n');
    }
    // One buffer serves every line: a visitor that needs a line after it returns must copy it.
    char line[kTableFieldSize];
    while (pos < length) {
        pos += CCsvText::ReadLine(text + pos, length - pos, line, sizeof line);
        if (!visit(line)) {
            break;
        }
    }
    app.FreeBuffer(&bytes);
    return 1;
}

int ReadTableField(const char* line, int n, char* out, int out_size) {
    std::memset(out, 0, static_cast<size_t>(out_size));
    return CCsvText::GetField(line, out, out_size, ',', n);
}

int32_t ReadTableNumber(const char* line, int n) {
    int value = 0;
    CCsvText::GetFieldInt(line, &value, ',', n);
    return value;
}

}  // namespace script
