// Reads arbitrary bytes as a disguised movie file behind a disguise of a size taken from the
// input, at offsets and lengths taken from the input, and checks every read against the
// movie restored by hand.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "platform/movie_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t head = size_t{data[0]} << 8 | data[1];
    std::vector<uint8_t> file(data + 2, data + size);
    std::string error;
    auto view = platform::DisguisedMovieView::Create(
        std::make_unique<platform::MemoryMovieSource>(file), head, error);
    if (head == 0 || file.size() < 2 * head) {
        Check(view == nullptr && !error.empty());
        return 0;
    }
    Check(view != nullptr && view->Size() == file.size() - head);
    std::vector<uint8_t> restored(file.begin(), file.end() - static_cast<std::ptrdiff_t>(head));
    std::copy(file.end() - static_cast<std::ptrdiff_t>(head), file.end(), restored.begin());
    // Each pair of bytes of the file is also a read: an offset and a length.
    std::vector<uint8_t> buffer;
    for (size_t i = 0; i + 1 < file.size() && i < 64; i += 2) {
        const size_t offset = file[i] * restored.size() / 255;
        const size_t length = file[i + 1] * 4;
        buffer.assign(length, 0);
        const size_t n = view->ReadAt(offset, buffer.data(), length);
        Check(n == (offset >= restored.size() ? 0 : std::min(length, restored.size() - offset)));
        Check(std::equal(
            buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n),
            restored.begin() + static_cast<std::ptrdiff_t>(std::min(offset, restored.size()))));
    }
    return 0;
}
