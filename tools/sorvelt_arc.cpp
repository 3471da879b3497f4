// sorvelt-arc: writes, lists and extracts game archives.
//
//   sorvelt-arc pack [--packed] --slot N OUT.arc [FILE|FOLDER...]
//   sorvelt-arc list --slot N ARC
//   sorvelt-arc extract --slot N ARC DIR
//
// The slot names the archive's place in the game and so the key that scrambles its index.
// Each file is stored under its base name in Shift-JIS; a folder adds the files directly in it.
// Listing and extracting read through the engine's own archive reader.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/arc_file.h"
#include "core/archive_slots.h"
#include "core/game_path.h"
#include "lib/archive_writer.h"
#include "lib/file_bytes.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// Prints to stderr and gives back exit status 1, so a command can report and stop with `return
// Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "sorvelt-arc: %s\n", message.c_str());
    return 1;
}

int Usage() {
    return Fail(
        "usage: sorvelt-arc pack [--packed] --slot N OUT.arc [FILE...]\n"
        "       sorvelt-arc list --slot N ARC\n"
        "       sorvelt-arc extract --slot N ARC DIR");
}

// The command line after parsing. The meaning of `paths` depends on the command: paths[0] is the
// archive for all three, and the rest are inputs for pack or the target folder for extract.
struct Options {
    std::string command;
    bool packed = false;
    // -1 means no slot was given, which ParseOptions refuses at its end.
    int slot = -1;
    std::vector<std::string> paths;
};

// Fills `options` in one pass, with options and paths in any order after the command. It checks
// neither the command's name nor the number of paths; main and Pack do that.
bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 2) {
        return false;
    }
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only pack knows this option. For list or extract it falls through to `paths`, where the
        // extra entry makes main's count check fail and print the usage.
        if (arg == "--packed" && options.command == "pack") {
            options.packed = true;
        } else if (arg == "--slot" && i + 1 < argc) {
            char* end = nullptr;
            const long slot = std::strtol(argv[++i], &end, 10);
            // `end` must reach the terminator, so "3x" is refused. The range is checked while the
            // value is still a long, before the narrowing to int. A repeated --slot overrides the
            // earlier one.
            if (*end != '\0' || slot < 0 || slot >= core::kArchiveSlotCount) {
                return false;
            }
            options.slot = static_cast<int>(slot);
        } else {
            options.paths.push_back(arg);
        }
    }
    return options.slot >= 0;
}

// The reader's fault holds Shift-JIS text, so both parts are converted for the UTF-8 console
// output.
std::string FaultText(const SArcFault& fault) {
    return platform::SjisToUtf8(fault.message) + " [" + platform::SjisToUtf8(fault.name) + "]";
}

// Gathers the input files, reads them all into memory, and writes the output only once
// BuildArchive has accepted the whole set, so a refused member leaves an existing archive
// untouched.
int Pack(const Options& options) {
    if (options.paths.empty()) {
        return Usage();
    }
    std::vector<std::string> files;  // none makes an empty archive
    // Starts at 1 because paths[0] is the output archive.
    for (size_t i = 1; i < options.paths.size(); ++i) {
        const fs::path path = options.paths[i];
        std::error_code ec;
        // With `ec` a missing path gives false instead of throwing, so it is taken as a file and
        // reported by the read below.
        if (fs::is_directory(path, ec)) {
            std::vector<std::string> inside;
            for (const auto& entry : fs::directory_iterator(path, ec)) {
                if (entry.is_regular_file()) {
                    inside.push_back(entry.path().string());
                }
            }
            // Directory iteration has no fixed order, so sorting makes the member order
            // repeatable. Only the files of one folder are sorted; the arguments themselves keep
            // their command-line order.
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.push_back(path.string());
        }
    }
    std::vector<tools::ArchiveMember> members;
    for (const std::string& file : files) {
        tools::ArchiveMember member;
        // Dropping the folder part can make names clash: a/x.bmp and b/X.BMP differ only in case
        // here, and BuildArchive refuses such a pair.
        member.name = platform::Utf8ToSjis(fs::path(file).filename().string());
        if (!tools::ReadBytes(file, member.contents)) {
            return Fail("cannot read " + file);
        }
        members.push_back(std::move(member));
    }
    std::vector<uint8_t> archive;
    std::string error;
    if (!tools::BuildArchive(members, options.packed, core::ArchiveKeyOfSlot(options.slot), archive,
                             error)) {
        return Fail(platform::SjisToUtf8(error));
    }
    if (!tools::WriteBytes(options.paths[0], archive)) {
        return Fail("cannot write " + options.paths[0]);
    }
    return 0;
}

// Opens the archive of the options; false after a message when it is missing or damaged.
bool OpenArchive(const Options& options, CArcFile& arc) {
    // Reads paths[0] unchecked; main has already made sure of the path count for list and extract.
    // The platform layer and CArcFile take Shift-JIS paths, while messages keep the UTF-8 form.
    const std::string path = platform::Utf8ToSjis(options.paths[0]);
    if (!platform::IsFileReadable(path)) {
        Fail("cannot open " + options.paths[0]);
        return false;
    }
    // The index is scrambled with the slot's key, so the key has to be set before the archive is
    // opened.
    arc.SetKey(core::ArchiveKeyOfSlot(options.slot));
    // A fault recorded during an Open that returned true counts as damage too.
    if (!arc.Open(path.c_str()) || arc.GetFault().IsSet()) {
        Fail("damaged archive: " + FaultText(arc.GetFault()));
        return false;
    }
    return true;
}

// Prints name, unpacked size and stored size, separated by tabs, in the index's own order. Entries
// with nothing stored are left out, as in Extract.
int List(const Options& options) {
    CArcFile arc;
    if (!OpenArchive(options, arc)) {
        return 1;
    }
    for (const auto& [key, entry] : arc.GetIndex()) {
        if (entry.stored_size != 0) {
            std::printf("%s\t%u\t%u\n", platform::SjisToUtf8(entry.name).c_str(),
                        entry.unpacked_size, entry.stored_size);
        }
    }
    return 0;
}

// Writes each stored entry into the target folder, stopping at the first failure. Files written
// before that stay on disk.
int Extract(const Options& options) {
    CArcFile arc;
    if (!OpenArchive(options, arc)) {
        return 1;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(options.paths[1], ec);
    for (const auto& [key, entry] : arc.GetIndex()) {
        if (entry.stored_size == 0) {
            continue;
        }
        // Both forms of the name are needed: the Shift-JIS one to look the entry up in the
        // archive, the UTF-8 one for the host path and messages.
        const std::string name = entry.name;
        const std::string host_name = platform::SjisToUtf8(name);
        // A stored name becomes a file directly inside the target folder, nowhere else.
        if (core::FileNameStart(name) != 0 || host_name.find('/') != std::string::npos ||
            name == "." || name == "..") {
            return Fail("refusing the name " + host_name);
        }
        // Sized by the unpacked length, the same length handed to ReadFile, so packed and plain
        // entries are read alike.
        std::vector<uint8_t> contents(entry.unpacked_size);
        if (!arc.ReadFile(name.c_str(), contents.data(), entry.unpacked_size)) {
            return Fail("cannot read " + host_name + ": " + FaultText(arc.GetFault()));
        }
        const std::string out = (fs::path(options.paths[1]) / host_name).string();
        if (!tools::WriteBytes(out, contents)) {
            return Fail("cannot write " + out);
        }
    }
    return 0;
}

}  // namespace

// Chooses the command and checks the path counts that List and Extract rely on when they index
// `paths`. Pack checks its own, since its number of inputs is open. An unknown command or a wrong
// count ends in the usage text.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return Usage();
    }
    if (options.command == "pack") {
        return Pack(options);
    }
    if (options.command == "list" && options.paths.size() == 1) {
        return List(options);
    }
    if (options.command == "extract" && options.paths.size() == 2) {
        return Extract(options);
    }
    return Usage();
}
