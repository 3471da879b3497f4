/*
 * Finds the code that creates movie decoders and makes decoders from it. An entry registered by
 * the program itself wins; otherwise the shared object beside the executable is loaded once and
 * its outcome, good or bad, is kept for the life of the process. The early background load and the
 * first decoder request go through the same function, so whichever comes second waits for or
 * reuses the first one's result.
 */
#include "platform/movies/movie_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/background_work.h"
#include "platform/dev_log.h"

namespace platform::movies {

namespace {

// Constant initialisation matters because linked_decoder.cpp stores into this from a static
// initialiser, which may run before the dynamic initialisers of this file.
constinit std::atomic<const MovieModuleEntry*> g_linked{nullptr};

struct LoadResult {
    const MovieModuleEntry* entry = nullptr;
    std::string error;
};

// The process's one load of the module; a failure is logged once, when it happens.
const LoadResult& ProcessModule() {
    // Initialisation of a local static runs once, and threads arriving meanwhile wait for it. A
    // failed load is kept as well, so later movies get the same error without another attempt.
    static const LoadResult result = [] {
        LoadResult load;
        const std::string path = MovieModulePathBesideProgram(load.error);
        if (!path.empty()) {
            load.entry = LoadMovieModule(path, load.error);
        }
        if (load.entry == nullptr) {
            DevLog(LogLevel::kError, LogChannel::kPlatform, "movies cannot play: %s",
                   load.error.c_str());
        }
        return load;
    }();
    return result;
}

}  // namespace

void UseLinkedMovieDecoder(const MovieModuleEntry* entry) {
    g_linked = entry;
}

const MovieModuleEntry* LoadMovieModule(const std::string& path, std::string& error) {
    // RTLD_NOW: a module whose libraries lack a symbol fails here, not in the middle of a
    // movie. It is never closed: the media libraries keep process-wide state.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = "the movie module cannot be loaded: " + std::string(why ? why : path);
        return nullptr;
    }
    auto entry_function =
        reinterpret_cast<MovieModuleEntryFunction>(dlsym(handle, kMovieModuleEntrySymbol));
    const MovieModuleEntry* entry = entry_function ? entry_function() : nullptr;
    // Covers both a missing symbol and an entry that is null or has no create function.
    if (entry == nullptr || entry->create_decoder == nullptr) {
        error = "the movie module " + path + " has no entry " + kMovieModuleEntrySymbol;
        return nullptr;
    }
    // Checked before create_decoder is ever called, since a decoder built for another interface
    // could have a different virtual table.
    if (entry->interface_version != kMovieDecoderInterface) {
        error = "the movie module " + path + " was built for interface " +
                std::to_string(entry->interface_version) + ", the program needs " +
                std::to_string(kMovieDecoderInterface);
        return nullptr;
    }
    return entry;
}

std::string MovieModulePathBesideProgram(std::string& error) {
    // The program's own file, never a path from the environment or the game's data.
    std::string program(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", program.data(), program.size());
    // readlink neither terminates the text nor reports truncation, so a result that fills all 4096
    // bytes is treated as cut off.
    if (n <= 0 || static_cast<size_t>(n) >= program.size()) {
        error = "the program's own path cannot be read";
        return {};
    }
    program.resize(static_cast<size_t>(n));
    // Keeps the directory with its slash: for /opt/game/play the last slash is at 9, so the first
    // 10 characters, /opt/game/, are kept.
    return program.substr(0, program.rfind('/') + 1) + kMovieModuleFileName;
}

// Answers a new decoder, not yet opened, or null with the reason in error. The first call may
// block while the module loads.
std::unique_ptr<MovieDecoder> CreateMovieDecoder(std::string& error) {
    const MovieModuleEntry* entry = g_linked;
    if (entry == nullptr) {
        const LoadResult& load = ProcessModule();
        if (load.entry == nullptr) {
            error = load.error;
            return nullptr;
        }
        entry = load.entry;
    }
    std::unique_ptr<MovieDecoder> decoder(entry->create_decoder());
    if (!decoder) {
        error = "out of memory";
    }
    return decoder;
}

}  // namespace platform::movies

namespace platform {

void StartLoadingMovieDecoder() {
    static std::once_flag started;
    // A linked decoder needs no module, so nothing is loaded. The once flag keeps repeated calls
    // from queuing more background work.
    if (movies::g_linked.load() == nullptr) {
        std::call_once(started, [] { RunInBackground([] { movies::ProcessModule(); }); });
    }
}

}  // namespace platform
