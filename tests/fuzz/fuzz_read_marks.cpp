// The read-marks reader on arbitrary bytes, over the store built from the sample game's
// scripts: a file of any shape is taken or refused whole, and the store keeps its shape.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_sample_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CKidokuManager& marks = TheSampleGame().App().GetReadMarks();
    static const std::string shape = marks.SaveBytes();
    marks.LoadBytes(std::string(reinterpret_cast<const char*>(data), size));
    Check(marks.SaveBytes().size() == shape.size());
    for (const char* script : {"main.txt", "chapter1.txt"}) {
        if (marks.Recount(script, 0) == 1) {
            // A flag holds the file's byte as it was stored; any non-zero byte reads as read.
            for (int stop = 0; stop < 64; ++stop) {
                marks.IsMessageRead();
                marks.MarkMessageRead();
                marks.NextMessage();
            }
        }
    }
    return 0;
}
