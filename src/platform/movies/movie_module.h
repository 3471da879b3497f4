// Where movie decoders come from. The FFmpeg decoder is built as a module of its own,
// "sorvelt-movies.so" beside the program, and opened with dlopen the first time movies are
// needed (or on a thread started early, see StartLoadingMovieDecoder), so that the program's
// start does not load the media libraries and the hundred-odd libraries they pull in.
// Programs that link the decoder in (tests, fuzz targets, benchmarks) name it with
// UseLinkedMovieDecoder and never open the module.
#pragma once

#include <memory>
#include <string>

#include "platform/movies/movie_decoder.h"

namespace platform::movies {

// What a module hands the program: the interface it was built against and how to make a
// decoder. Raise the number whenever MovieDecoder, MovieSource or MoviePixelLayout change.
inline constexpr int kMovieDecoderInterface = 1;
struct MovieModuleEntry {
    int interface_version;
    MovieDecoder* (*create_decoder)();
};

// The module's one exported symbol: a function answering its entry.
inline constexpr char kMovieModuleEntrySymbol[] = "sorvelt_movie_module";
using MovieModuleEntryFunction = const MovieModuleEntry* (*)();
inline constexpr char kMovieModuleFileName[] = "sorvelt-movies.so";

// From now on decoders come from `entry` (null: from the module again).
void UseLinkedMovieDecoder(const MovieModuleEntry* entry);

// Opens the module file at `path`: its entry, or null with the reason in `error`. The module
// stays loaded for the rest of the process.
const MovieModuleEntry* LoadMovieModule(const std::string& path, std::string& error);

// The module file beside the running program; empty, with the reason in `error`, when the
// program's own path cannot be read.
std::string MovieModulePathBesideProgram(std::string& error);

// A new decoder, or null with the reason in `error` (logged once per process) when the
// module cannot be loaded. Waits for a load StartLoadingMovieDecoder began.
std::unique_ptr<MovieDecoder> CreateMovieDecoder(std::string& error);

}  // namespace platform::movies
