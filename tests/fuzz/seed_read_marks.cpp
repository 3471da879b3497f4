// Writes the read-marks file of the sample game's scripts, all unread, to the path given: the
// seed of the read-marks fuzz target.
#include <string>

#include "fuzz_sample_game.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string bytes = TheSampleGame().App().GetReadMarks().SaveBytes();
    return platform::ReplaceFile(argv[1], bytes) ? 0 : 1;
}
