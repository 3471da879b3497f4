// Writes a save file of the sample game, saved at its first page, to the path given: the seed
// of the save file fuzz target. The game plays from a private install folder, so the build's
// sample game keeps no save file and no settings of this run.
#include <string>

#include "../support/private_install.h"
#include "../support/sample_game.h"
#include "../support/temp_folder.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const testing_support::TempFolder folder;
    const std::string install =
        testing_support::PrivateInstall(SORVELT_SAMPLE_INSTALL_FILE, folder.Path());
    if (install.empty()) {
        return 1;
    }
    SampleGame sample(install.c_str());
    CGameMain& game = sample.App().GetGameMain();
    game.Start(nullptr, nullptr);
    for (int frame = 0; frame < 2000 && game.GetKeyWait() == 0; ++frame) {
        sample.Frame();
    }
    std::string bytes;
    platform::InputFile file;
    const bool saved =
        game.GetKeyWait() == 1 && game.SaveGame("seed.sav") == 1 &&
        file.Open(folder.Path() + "save/seed.sav") &&
        platform::ReadWholeFile(file, size_t{1} << 24, bytes) == platform::ReadResult::kRead &&
        platform::ReplaceFile(argv[1], bytes);
    return saved ? 0 : 1;
}
