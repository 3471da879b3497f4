// The FFmpeg decoder's entry, handed to the program by the module's exported function or,
// where the decoder is linked in, by UseLinkedMovieDecoder.
#pragma once

#include "platform/movies/movie_module.h"

namespace platform::movies {

const MovieModuleEntry& FfmpegMovieModule();

}  // namespace platform::movies
