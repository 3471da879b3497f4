// Movie modules the program must refuse: built without an entry, or, with
// SORVELT_FIXTURE_ENTRY, with the entry of another interface.
#include "platform/movies/movie_module.h"

#ifdef SORVELT_FIXTURE_ENTRY
namespace {

platform::movies::MovieDecoder* NoDecoder() {
    return nullptr;
}

constexpr platform::movies::MovieModuleEntry kOtherInterface{
    platform::movies::kMovieDecoderInterface + 1, NoDecoder};

}  // namespace

extern "C" const platform::movies::MovieModuleEntry* sorvelt_movie_module() {
    return &kOtherInterface;
}
#endif
