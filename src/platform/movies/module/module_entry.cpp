// The one symbol the movie module exports: everything else in it stays hidden, so the
// module's code never binds to a copy of the same code linked into the program.
#include "platform/movies/module/ffmpeg_movie_module.h"

extern "C" __attribute__((visibility("default"))) const platform::movies::MovieModuleEntry*
sorvelt_movie_module() {
    return &platform::movies::FfmpegMovieModule();
}
