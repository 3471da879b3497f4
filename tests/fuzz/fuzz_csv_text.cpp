// Reads arbitrary text the way the table readers do: lines, then fields as text and numbers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/csv_text.h"
#include "fuzz_check.h"

namespace {

// Every output fits its buffer and is ended by a zero within it.
void CheckBounded(const char* out, size_t out_size) {
    Check(strnlen(out, out_size) < out_size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int length = static_cast<int>(text.size());
    int offset = CCsvText::SkipLine(text.data(), length, '\n');
    Check(offset >= 0 && offset <= length);
    while (offset < length) {
        char line[CCsvText::kMaxLine + 1];
        const int step =
            CCsvText::ReadLine(text.data() + offset, length - offset, line, sizeof(line));
        CheckBounded(line, sizeof(line));
        Check(step > 0);
        offset += step;
        for (int n = 0; n < 6; ++n) {
            char field[17];  // small, so that long fields are cut
            std::memset(field, 'x', sizeof(field));
            if (CCsvText::GetField(line, field, sizeof(field), ',', n)) {
                CheckBounded(field, sizeof(field));
            }
            int value = 0;
            CCsvText::GetFieldInt(line, &value, ',', n);
        }
        char rest[9];
        CCsvText::RestAfter(line, static_cast<int>(std::strlen(line)), rest, sizeof(rest), ',');
        CheckBounded(rest, sizeof(rest));
        char token[5];
        CCsvText::GetToken(line, static_cast<int>(std::strlen(line)), token, sizeof(token), ',',
                           '\t');
        CheckBounded(token, sizeof(token));
    }
    return 0;
}
