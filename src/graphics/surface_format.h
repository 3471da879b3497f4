// The pixel formats of the display and of every surface, and one traits type per format.
//
// Every routine that touches pixels is written once as a template over a traits type and
// dispatched once per call with WithSurfaceFormat, never per pixel.
#pragma once

#include <cstdint>
#include <cstring>

// The format code of a surface; 0 means no pixel store (the 24-bit CDIB part holds the picture).
enum SurfaceFormat : int {
    kSurfaceFormatNone = 0,
    kSurfaceFormat555 = 555,
    kSurfaceFormat565 = 565,
    kSurfaceFormat888 = 888,
    kSurfaceFormat8888 = 8888,
};

namespace graphics {

// 16-bit, bits 10-14 red, 5-9 green, 0-4 blue, bit 15 zero.
struct Format555 {
    using Pixel = uint16_t;
    static constexpr SurfaceFormat kCode = kSurfaceFormat555;
    static constexpr int kBytes = 2;
    static constexpr Pixel kColourKey = 0x03E0;

    static constexpr Pixel Pack(uint8_t r, uint8_t g, uint8_t b) {
        return static_cast<Pixel>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    }
    // Channels widened back to 8 bits by repeating their top bits, so white stays white.
    static constexpr void Unpack(Pixel p, uint8_t& r, uint8_t& g, uint8_t& b) {
        r = Widen5((p >> 10) & 0x1F);
        g = Widen5((p >> 5) & 0x1F);
        b = Widen5(p & 0x1F);
    }
    static constexpr bool IsColourKey(Pixel p) { return p == kColourKey; }
    static Pixel Load(const uint8_t* at) {
        Pixel p;
        std::memcpy(&p, at, sizeof p);
        return p;
    }
    static void Store(uint8_t* at, Pixel p) { std::memcpy(at, &p, sizeof p); }

    static constexpr uint8_t Widen5(int v) { return static_cast<uint8_t>(v << 3 | v >> 2); }
};

// 16-bit, bits 11-15 red, 5-10 green, 0-4 blue.
struct Format565 {
    using Pixel = uint16_t;
    static constexpr SurfaceFormat kCode = kSurfaceFormat565;
    static constexpr int kBytes = 2;
    static constexpr Pixel kColourKey = 0x07E0;

    static constexpr Pixel Pack(uint8_t r, uint8_t g, uint8_t b) {
        return static_cast<Pixel>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    }
    static constexpr void Unpack(Pixel p, uint8_t& r, uint8_t& g, uint8_t& b) {
        r = Format555::Widen5((p >> 11) & 0x1F);
        const int g6 = (p >> 5) & 0x3F;
        g = static_cast<uint8_t>(g6 << 2 | g6 >> 4);
        b = Format555::Widen5(p & 0x1F);
    }
    static constexpr bool IsColourKey(Pixel p) { return p == kColourKey; }
    static Pixel Load(const uint8_t* at) { return Format555::Load(at); }
    static void Store(uint8_t* at, Pixel p) { Format555::Store(at, p); }
};

// 3 bytes blue, green, red; held as 0x00RRGGBB while in a register.
struct Format888 {
    using Pixel = uint32_t;
    static constexpr SurfaceFormat kCode = kSurfaceFormat888;
    static constexpr int kBytes = 3;
    static constexpr Pixel kColourKey = 0x00FF00;

    static constexpr Pixel Pack(uint8_t r, uint8_t g, uint8_t b) {
        return static_cast<Pixel>(r) << 16 | static_cast<Pixel>(g) << 8 | b;
    }
    static constexpr void Unpack(Pixel p, uint8_t& r, uint8_t& g, uint8_t& b) {
        r = static_cast<uint8_t>(p >> 16);
        g = static_cast<uint8_t>(p >> 8);
        b = static_cast<uint8_t>(p);
    }
    static constexpr bool IsColourKey(Pixel p) { return (p & 0xFFFFFF) == kColourKey; }
    static Pixel Load(const uint8_t* at) {
        return static_cast<Pixel>(at[0]) | static_cast<Pixel>(at[1]) << 8 |
               static_cast<Pixel>(at[2]) << 16;
    }
    static void Store(uint8_t* at, Pixel p) {
        at[0] = static_cast<uint8_t>(p);
        at[1] = static_cast<uint8_t>(p >> 8);
        at[2] = static_cast<uint8_t>(p >> 16);
    }
};

// 32-bit 0x00RRGGBB; pixels built here get a zero top byte, copies carry the top byte along,
// and the colour key ignores it.
struct Format8888 {
    using Pixel = uint32_t;
    static constexpr SurfaceFormat kCode = kSurfaceFormat8888;
    static constexpr int kBytes = 4;
    static constexpr Pixel kColourKey = 0x00FF00;

    static constexpr Pixel Pack(uint8_t r, uint8_t g, uint8_t b) {
        return Format888::Pack(r, g, b);
    }
    static constexpr void Unpack(Pixel p, uint8_t& r, uint8_t& g, uint8_t& b) {
        Format888::Unpack(p, r, g, b);
    }
    static constexpr bool IsColourKey(Pixel p) { return (p & 0xFFFFFF) == kColourKey; }
    static Pixel Load(const uint8_t* at) {
        Pixel p;
        std::memcpy(&p, at, sizeof p);
        return p;
    }
    static void Store(uint8_t* at, Pixel p) { std::memcpy(at, &p, sizeof p); }
};

// Bytes per pixel of a format code; 0 for a code that is none of the four.
constexpr int BytesPerPixel(SurfaceFormat format) {
    switch (format) {
        case kSurfaceFormat555:
        case kSurfaceFormat565:
            return 2;
        case kSurfaceFormat888:
            return 3;
        case kSurfaceFormat8888:
            return 4;
        default:
            return 0;
    }
}

constexpr bool IsPixelFormat(SurfaceFormat format) {
    return BytesPerPixel(format) != 0;
}

// Calls fn with the traits object of `format` and answers true; answers false, calling
// nothing, when the code is none of the four.
template <class Fn>
bool WithSurfaceFormat(SurfaceFormat format, Fn&& fn) {
    switch (format) {
        case kSurfaceFormat555:
            fn(Format555{});
            return true;
        case kSurfaceFormat565:
            fn(Format565{});
            return true;
        case kSurfaceFormat888:
            fn(Format888{});
            return true;
        case kSurfaceFormat8888:
            fn(Format8888{});
            return true;
        default:
            return false;
    }
}

}  // namespace graphics
