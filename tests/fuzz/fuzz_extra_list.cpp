// Reads an arbitrary list file of the CG gallery and of the scene replay: every kept text ends
// inside its field, and nothing lands outside the pages of the grid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../support/memory_files.h"
#include "fuzz_check.h"
#include "screens/extra_list.h"

namespace {

template <class List>
void ReadAndCheck(testing_support::MemoryFiles& files, bool picture_kinds) {
    static List list;
    Check(screens::ReadExtraList(files, "list.csv", picture_kinds, list) == 1);
    for (const auto& page : list.pages) {
        for (const auto& entry : page) {
            Check(strnlen(entry.title, screens::kExtraTextSize) < screens::kExtraTextSize);
            Check(entry.kind == screens::kFlagEntry || (picture_kinds && entry.kind == 1));
            for (const auto& name : entry.names) {
                Check(strnlen(name, screens::kExtraTextSize) < screens::kExtraTextSize);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzz input is every file the list reader asks for.
    testing_support::MemoryFiles files(data, size);
    ReadAndCheck<screens::SExtraList<15, 64>>(files, true);
    ReadAndCheck<screens::SExtraList<12, 20>>(files, false);
    return 0;
}
