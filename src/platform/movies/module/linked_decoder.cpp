// Linked into programs that carry the decoder themselves (tests, fuzz targets, benchmarks):
// their decoders come from this copy and the movie module is never opened.
#include "platform/movies/module/ffmpeg_movie_module.h"

namespace {

[[maybe_unused]] const bool linked =
    (platform::movies::UseLinkedMovieDecoder(&platform::movies::FfmpegMovieModule()), true);

}  // namespace
