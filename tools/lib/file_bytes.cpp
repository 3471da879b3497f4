/*
 * Moves whole files between disk and byte vectors in binary mode; a file that cannot be opened
 * gives false.
 */
#include "lib/file_bytes.h"

#include <fstream>
#include <iterator>

namespace tools {

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late write failure reaches the stream state
    // returned next.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace tools
