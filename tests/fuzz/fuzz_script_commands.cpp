// Arbitrary script text run through the command executor of the sample game: every tag is
// executed as the stepper would (numeric arguments reach positions, sizes and arithmetic)
// while the sample game's own first script plays, and a frame draws the result after every
// few tags.
// Built with the undefined-behaviour sanitizer, a signed overflow stops the run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_sample_game.h"
#include "script/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kLargestItemCount = 256;
    SampleGame& sample = TheSampleGame();
    CGameMain& game = sample.App().GetGameMain();
    // One game for the run: a new game for every input would cost most of the run.
    static const int started = game.Start(nullptr, nullptr);
    (void)started;
    // Exactly the script's bytes on the heap, as the file loader hands them out.
    const int length = static_cast<int>(size);
    char* text = new char[size];
    std::memcpy(text, data, size);
    CScriptParser& parser = sample.App().GetScriptParser();
    char item[CScriptParser::kWorkSize];
    int items = 0;
    for (int pos = 0; pos < length && items < kLargestItemCount; ++items) {
        const int next = parser.NextItem(text, length, pos, item, sizeof item, 1);
        Check(next > pos && next <= length);
        if (!CScriptParser::IsText(item)) {
            game.ExecCommand(item);
        }
        if (items % 8 == 7) {
            sample.Frame();
        }
        pos = next;
    }
    sample.Frame();
    delete[] text;
    return 0;
}
