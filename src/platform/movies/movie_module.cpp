#include "platform/movies/movie_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <mutex>

#include "platform/dev_log.h"

namespace platform::movies {

namespace {

constinit std::atomic<const MovieModuleEntry*> g_linked{nullptr};

struct LoadResult {
    const MovieModuleEntry* entry = nullptr;
    std::string error;
};

LoadResult LoadBesideProgram() {
    LoadResult result;
    const std::string path = MovieModulePathBesideProgram(result.error);
    if (!path.empty()) {
        result.entry = LoadMovieModule(path, result.error);
    }
    return result;
}

// The process's one load of the module, begun at most once, on a thread of its own.
class ProcessModuleLoad {
  public:
    void Start() {
        std::call_once(started_, [this] {
            result_ = std::async(std::launch::async, LoadBesideProgram).share();
        });
    }

    const LoadResult& Wait() {
        Start();
        const LoadResult& result = result_.get();
        if (result.entry == nullptr) {
            std::call_once(logged_, [&result] {
                DevLog(LogLevel::kError, LogChannel::kPlatform, "movies cannot play: %s",
                       result.error.c_str());
            });
        }
        return result;
    }

  private:
    std::once_flag started_;
    std::once_flag logged_;
    std::shared_future<LoadResult> result_;
};

ProcessModuleLoad& ProcessLoad() {
    static ProcessModuleLoad load;
    return load;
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
    if (entry == nullptr || entry->create_decoder == nullptr) {
        error = "the movie module " + path + " has no entry " + kMovieModuleEntrySymbol;
        return nullptr;
    }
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
    if (n <= 0 || static_cast<size_t>(n) >= program.size()) {
        error = "the program's own path cannot be read";
        return {};
    }
    program.resize(static_cast<size_t>(n));
    return program.substr(0, program.rfind('/') + 1) + kMovieModuleFileName;
}

std::unique_ptr<MovieDecoder> CreateMovieDecoder(std::string& error) {
    const MovieModuleEntry* entry = g_linked;
    if (entry == nullptr) {
        const LoadResult& load = ProcessLoad().Wait();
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
    if (movies::g_linked.load() == nullptr) {
        movies::ProcessLoad().Start();
    }
}

}  // namespace platform
