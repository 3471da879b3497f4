/*
 * Converts text between Shift-JIS (code page 932) and UTF-8 by table lookup. The first conversion
 * builds both tables by running the candidate one- and two-byte codes through iconv; later calls
 * only read them. Towards UTF-8, bytes are joined into codes, looked up and encoded; the way back
 * decodes, looks up and splits the code into bytes. A lookup result of 0 means no mapping, so the
 * zero character is told apart by its input, and what has no counterpart becomes a question mark.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <array>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Both directions of code page 932, built once from glibc's converter.
class Cp932Tables {
  public:
    Cp932Tables() {
        iconv_t to_unicode = iconv_open("UTF-32LE", "CP932");
        iconv_t from_unicode = iconv_open("CP932", "UTF-32LE");
        if (to_unicode == reinterpret_cast<iconv_t>(-1) ||
            from_unicode == reinterpret_cast<iconv_t>(-1)) {
            // Without the converter only ASCII passes through.
            for (uint16_t c = 0; c < 0x80; ++c) {
                Store(c, c);
            }
            return;
        }
        // Lead bytes are left out because alone they are only half a character; their single_
        // entries stay 0.
        for (uint16_t c = 0; c < 0x100; ++c) {
            if (!IsSjisLeadByte(static_cast<uint8_t>(c))) {
                const char bytes[1] = {static_cast<char>(c)};
                Store(c, Convert(to_unicode, bytes, 1));
            }
        }
        for (uint16_t lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsSjisLeadByte(static_cast<uint8_t>(lead))) {
                continue;
            }
            for (uint16_t trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) {
                    continue;
                }
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                // The lead byte goes in the high half: 0x82 and 0xA0 give code 0x82A0. Pairs the
                // converter rejects come back as 0 and are not stored.
                Store(static_cast<uint16_t>(lead << 8 | trail), Convert(to_unicode, bytes, 2));
            }
        }
        // Several Shift-JIS codes share one character; the converter's own choice decides
        // which one the reverse direction produces.
        for (auto& [unicode, sjis] : from_unicode_) {
            // The key is laid out as UTF-32LE, low byte first: U+3042 becomes 42 30 00 00. Only
            // mapped values change in this loop, so the iteration stays valid.
            char in[4];
            for (int i = 0; i < 4; ++i) {
                in[i] = static_cast<char>(unicode >> (8 * i));
            }
            char out[4];
            char* in_ptr = in;
            char* out_ptr = out;
            size_t in_left = 4;
            size_t out_left = sizeof(out);
            // Puts the converter back in its initial state, so an earlier failed conversion cannot
            // affect this one.
            iconv(from_unicode, nullptr, nullptr, nullptr, nullptr);
            // If this fails, the entry keeps the code that Store put there first.
            if (iconv(from_unicode, &in_ptr, &in_left, &out_ptr, &out_left) !=
                static_cast<size_t>(-1)) {
                const size_t n = sizeof(out) - out_left;
                if (n == 1) {
                    sjis = static_cast<uint8_t>(out[0]);
                } else if (n == 2) {
                    sjis = static_cast<uint16_t>(static_cast<uint8_t>(out[0]) << 8 |
                                                 static_cast<uint8_t>(out[1]));
                }
            }
        }
        iconv_close(to_unicode);
        iconv_close(from_unicode);
    }

    char32_t ToUnicode(uint16_t sjis) const {
        if (sjis < 0x100) {
            return single_[sjis];
        }
        // Uses find rather than operator[], which would insert entries and is not available on a
        // const table.
        const auto it = double_.find(sjis);
        return it == double_.end() ? 0 : it->second;
    }

    // 0 when the character has no Shift-JIS form.
    uint16_t FromUnicode(char32_t unicode) const {
        if (unicode == 0) {
            return 0;
        }
        const auto it = from_unicode_.find(unicode);
        return it == from_unicode_.end() ? 0 : it->second;
    }

  private:
    // Converts one character and answers 0 if iconv fails or writes anything but exactly one
    // 4-byte unit. Store relies on that 0 to skip codes without a character.
    static char32_t Convert(iconv_t cd, const char* bytes, size_t length) {
        char out[8];
        char* in_ptr = const_cast<char*>(bytes);
        char* out_ptr = out;
        size_t in_left = length;
        size_t out_left = sizeof(out);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
            sizeof(out) - out_left != 4) {
            return 0;
        }
        // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended into the
        // higher bytes.
        return static_cast<char32_t>(
            static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 |
            static_cast<uint8_t>(out[2]) << 16 | static_cast<uint8_t>(out[3]) << 24);
    }

    void Store(uint16_t sjis, char32_t unicode) {
        // 0 stands for a failed conversion, except for code 0, which really maps to U+0000.
        if (unicode == 0 && sjis != 0) {
            return;
        }
        if (sjis < 0x100) {
            single_[sjis] = unicode;
        } else {
            double_[sjis] = unicode;
        }
        // try_emplace keeps the first code stored for a character; the constructor's later pass
        // may replace it with the converter's choice.
        from_unicode_.try_emplace(unicode, sjis);
    }

    std::array<char32_t, 256> single_{};
    std::unordered_map<uint16_t, char32_t> double_;
    std::unordered_map<char32_t, uint16_t> from_unicode_;
};

const Cp932Tables& Tables() {
    // Built on the first call; the language makes this initialisation thread-safe, and the tables
    // are const afterwards.
    static const Cp932Tables tables;
    return tables;
}

// Picks the length by range and puts six bits in each following byte: U+3042 is below 0x10000 and
// gives E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; malformed input yields U+FFFD and moves on one byte.
char32_t NextUtf8(std::string_view s, size_t& pos) {
    // The caller must pass a `pos` inside the string; it is read before any length check.
    const auto b0 = static_cast<uint8_t>(s[pos]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The last continuation byte sits at pos + extra, so that index must exist: a three-byte lead
    // at 5 in a 7-byte string gives 7 >= 7 and counts as malformed.
    if (pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            // Moving on by one byte, not by the whole claimed length, lets a valid character right
            // after a broken lead still be decoded.
            ++pos;
            return 0xFFFD;
        }
        c = c << 6 | (b & 0x3F);
    }
    pos += 1 + extra;
    return c;
}

}  // namespace

char32_t SjisCharToUnicode(uint16_t sjis_char) {
    return Tables().ToUnicode(sjis_char);
}

std::string SjisToUtf8(std::string_view sjis) {
    const Cp932Tables& tables = Tables();
    std::string out;
    // A two-byte code usually becomes three UTF-8 bytes, hence the factor; text with many one-byte
    // katakana grows past it.
    out.reserve(sjis.size() * 3 / 2);
    for (size_t i = 0; i < sjis.size(); ++i) {
        const auto b = static_cast<uint8_t>(sjis[i]);
        uint16_t code = b;
        if (IsSjisLeadByte(b)) {
            if (i + 1 >= sjis.size()) {
                // A lead byte at the very end has no partner and is dropped without output.
                break;
            }
            code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(sjis[++i]));
        }
        const char32_t c = tables.ToUnicode(code);
        // A pair without a mapping gives one question mark, since both of its bytes are already
        // consumed.
        if (c == 0 && code != 0) {
            out += '?';
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
    const Cp932Tables& tables = Tables();
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = NextUtf8(utf8, pos);
        // U+0000 skips the lookup, so that a 0 from the table can only mean a missing character.
        const uint16_t code = c == 0 ? 0 : tables.FromUnicode(c);
        if (code == 0 && c != 0) {
            out += '?';
        } else if (code < 0x100) {
            out += static_cast<char>(code);
        } else {
            // High byte first, the order in which SjisToUtf8 joins them: 0x82A0 is written as 82
            // A0.
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
    }
    return out;
}

}  // namespace platform
