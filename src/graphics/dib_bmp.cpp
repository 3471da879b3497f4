// The BMP road of the picture reader, and the BMP dump writer.
#include <cstdio>
#include <cstring>

#include "graphics/dib.h"
#include "graphics/picture_log.h"

namespace {

constexpr size_t kHeadersSize = 54;  // file header 14, info header 40

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void WriteU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void WriteU32(uint8_t* p, uint32_t v) {
    WriteU16(p, v);
    WriteU16(p + 2, v >> 16);
}

// True when `length` bytes at `offset` lie inside `size` bytes of data.
bool Inside(uint64_t offset, uint64_t length, size_t size) {
    return offset <= size && length <= size - offset;
}

}  // namespace

int CDIB::ReadBmp(const uint8_t* data, size_t size) {
    if (size < kHeadersSize) {
        graphics::LogBadPicture("BMP headers cut short");
        return kDibBadBmp;
    }
    const bool alpha_follows = ReadU16(data + 6) != 0;
    const uint32_t offset = ReadU32(data + 10);
    const int32_t width = static_cast<int32_t>(ReadU32(data + 18));
    const int32_t height = static_cast<int32_t>(ReadU32(data + 22));
    const int bit_count = ReadU16(data + 28);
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
    if (!Inside(offset, rows_bytes, size) || !Inside(offset + rows_bytes, plane_bytes, size)) {
        graphics::LogBadPicture("BMP rows or alpha plane past the end of the data");
        return kDibBadBmp;
    }
    if (!MakeStore(width, height)) {
        return kDibNoStore;
    }
    const uint8_t* rows = data + offset;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows + (height - 1 - y) * file_stride;
        uint8_t* out = GetPixelPtr(0, y);
        if (bit_count == 24) {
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
            std::memcpy(alpha_.GetRow(y), plane + uint64_t(height - 1 - y) * width, width);
        }
    } else {
        hasAlpha_ = 0;
    }
    return kDibOk;
}

int CDIB::SaveBmp(const char* path) const {
    uint8_t header[kHeadersSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    WriteU32(header + 2, static_cast<uint32_t>(kHeadersSize + imageBytes_));
    WriteU32(header + 10, kHeadersSize);
    WriteU32(header + 14, 40);
    WriteU32(header + 18, static_cast<uint32_t>(width_));
    WriteU32(header + 22, static_cast<uint32_t>(height_));
    WriteU16(header + 26, 1);
    WriteU16(header + 28, 24);
    WriteU32(header + 34, static_cast<uint32_t>(imageBytes_));
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        graphics::LogBadPicture("BMP dump cannot be created");
        return 0;
    }
    bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    for (int y = height_ - 1; y >= 0 && written; --y) {
        written = std::fwrite(GetPixelPtr(0, y), 1, stride_, file) == size_t(stride_);
    }
    if (std::fclose(file) != 0 || !written) {
        graphics::LogBadPicture("BMP dump not completely written");
    }
    return 0;
}
