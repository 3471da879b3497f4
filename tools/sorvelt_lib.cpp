// sorvelt-lib: scrambles a table into the ".lib" form and back.
//
//   sorvelt-lib scramble IN OUT
//   sorvelt-lib descramble IN OUT
#include <cstdio>
#include <string>
#include <vector>

#include "core/archive_slots.h"
#include "core/lib_table.h"
#include "lib/file_bytes.h"
#include "lib/lib_scrambler.h"

int main(int argc, char** argv) {
    // With a wrong argument count the command stays empty and fails the test below, so argv[2] and
    // argv[3] are used only when they exist.
    const std::string command = argc == 4 ? argv[1] : "";
    if (command != "scramble" && command != "descramble") {
        std::fprintf(stderr, "usage: sorvelt-lib scramble|descramble IN OUT\n");
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!tools::ReadBytes(argv[2], bytes)) {
        std::fprintf(stderr, "sorvelt-lib: cannot read %s\n", argv[2]);
        return 1;
    }
    // Both directions work in place with the same key, so the length never changes.
    if (command == "scramble") {
        tools::ScrambleLib(bytes.data(), bytes.size(), core::kLibTableKey);
    } else {
        DescrambleLib(bytes.data(), bytes.size(), core::kLibTableKey);
    }
    // The input has been read whole by now, so IN and OUT may name the same file.
    if (!tools::WriteBytes(argv[3], bytes)) {
        std::fprintf(stderr, "sorvelt-lib: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
