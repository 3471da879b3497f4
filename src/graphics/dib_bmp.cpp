// The BMP road of the picture reader, and the BMP dump writer.
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "graphics/dib.h"
#include "graphics/picture_log.h"
#include "platform/file_system.h"

namespace {

constexpr size_t kHeadersSize = 54;  // file header 14, info header 40

// True when `length` bytes at `offset` lie inside `size` bytes of data.
bool Inside(uint64_t offset, uint64_t length, size_t size) {
    // Compares by subtraction because offset + length could wrap; the first test keeps size -
    // offset from going below zero. Offset 90 and length 20 in 100 bytes fail, as 20 > 10.
    return offset <= size && length <= size - offset;
}

}  // namespace

int CDIB::ReadBmp(const uint8_t* data, size_t size) {
    if (size < kHeadersSize) {
        graphics::LogBadPicture("BMP headers cut short");
        return kDibBadBmp;
    }
    // A reserved field of the BMP file header serves here as the flag for an alpha plane behind
    // the rows. It counts only for 24-bit files, since 32-bit pixels carry their own alpha.
    const bool alpha_follows = core::ReadLe16(data + 6) != 0;
    const uint32_t offset = core::ReadLe32(data + 10);
    const int32_t width = static_cast<int32_t>(core::ReadLe32(data + 18));
    const int32_t height = static_cast<int32_t>(core::ReadLe32(data + 22));
    const int bit_count = core::ReadLe16(data + 28);
    if (bit_count != 24 && bit_count != 32) {
        return kDibBadBmp;
    }
    if (width <= 0 || height <= 0) {
        graphics::LogBadPicture("BMP size not positive (top-down BMPs are not read)");
        return kDibBadBmp;
    }
    const uint64_t file_stride =
        bit_count == 24 ? (uint64_t{uint32_t(width)} * 3 + 3) & ~uint64_t{3} : uint64_t(width) * 4;
    const uint64_t rows_bytes = file_stride * uint32_t(height);
    const uint64_t plane_bytes = alpha_follows && bit_count == 24 ? uint64_t(width) * height : 0;
    // The second test runs only once the first has passed, so offset + rows_bytes is at most size
    // and cannot wrap. Both come before MakeStore, so a file cut short leaves the picture
    // unloaded.
    if (!Inside(offset, rows_bytes, size) || !Inside(offset + rows_bytes, plane_bytes, size)) {
        graphics::LogBadPicture("BMP rows or alpha plane past the end of the data");
        return kDibBadBmp;
    }
    if (!MakeStore(width, height)) {
        return kDibNoStore;
    }
    const uint8_t* rows = data + offset;
    for (int y = 0; y < height; ++y) {
        // The file holds its bottom row first and the store its top row first: of 3 rows, y = 0
        // reads file row 2.
        const uint8_t* in = rows + (height - 1 - y) * file_stride;
        uint8_t* out = GetPixelPtr(0, y);
        if (bit_count == 24) {
            // The store rounds its rows up just as file_stride does, so one copy takes the row
            // with its padding.
            std::memcpy(out, in, stride_);
            continue;
        }
        uint8_t* alpha_row = alpha_.GetRow(y);
        for (int x = 0; x < width; ++x) {
            std::memcpy(out + x * 3, in + x * 4, 3);
            alpha_row[x] = in[x * 4 + 3];
        }
    }
    if (bit_count == 32) {
        hasAlpha_ = 1;
    } else if (alpha_follows) {
        hasAlpha_ = 1;
        const uint8_t* plane = rows + rows_bytes;
        for (int y = 0; y < height; ++y) {
            // The plane is bottom-up like the rows but has no padding: each row is exactly width
            // bytes.
            std::memcpy(alpha_.GetRow(y), plane + uint64_t(height - 1 - y) * width, width);
        }
    } else {
        hasAlpha_ = 0;
    }
    return kDibOk;
}

int CDIB::SaveBmp(const char* path) const {
    // Fields not set below stay zero, which marks the rows as uncompressed and, at byte 6, tells
    // ReadBmp that no alpha plane follows.
    uint8_t header[kHeadersSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    core::WriteLe32(header + 2, static_cast<uint32_t>(kHeadersSize + imageBytes_));
    core::WriteLe32(header + 10, kHeadersSize);
    core::WriteLe32(header + 14, 40);
    core::WriteLe32(header + 18, static_cast<uint32_t>(width_));
    // A positive height means bottom-up rows in a BMP, hence the loop below from the last row to
    // the first. A 5 x 2 picture has a stride of 16, so 32 image bytes and a file of 86.
    core::WriteLe32(header + 22, static_cast<uint32_t>(height_));
    core::WriteLe16(header + 26, 1);
    core::WriteLe16(header + 28, 24);
    core::WriteLe32(header + 34, static_cast<uint32_t>(imageBytes_));
    // Written whole through the one atomic write, so a link under the dump's name is
    // replaced rather than written through.
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = height_ - 1; y >= 0; --y) {
        bytes.append(reinterpret_cast<const char*>(GetPixelPtr(0, y)), stride_);
    }
    if (!platform::ReplaceFile(path, bytes)) {
        graphics::LogBadPicture("BMP dump cannot be written");
    }
    return 0;
}
