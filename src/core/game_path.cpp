/*
 * Examines and folds Shift-JIS paths byte by byte. Each scan steps over the byte after a lead
 * byte, because that second byte can have the value of a backslash or a letter. HasExtension
 * combines the other helpers: FileNameStart bounds the search in ExtensionOf, and NormalizeName
 * folds both sides.
 */
#include "core/game_path.h"

#include "platform/text_encoding.h"

namespace core {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::string NormalizeName(std::string_view name) {
    std::string out(name);
    for (size_t i = 0; i < out.size(); ++i) {
        if (platform::IsSjisLeadByte(out[i])) {
            ++i;
        } else if (out[i] >= 'A' && out[i] <= 'Z') {
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
        }
    }
    return out;
}

bool IsNameInsideFolder(std::string_view name) {
    if (name.empty() || IsSeparator(name[0]) || (name.size() >= 2 && name[1] == ':')) {
        return false;
    }
    size_t start = 0;
    // The loop runs one step past the last byte so that the final component is tested as well.
    // "a\..\b" is refused although it would end inside the folder, while "a\..b" passes.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && platform::IsSjisLeadByte(name[i])) {
            ++i;
            continue;
        }
        if (i == name.size() || IsSeparator(name[i])) {
            if (name.substr(start, i - start) == "..") {
                return false;
            }
            start = i + 1;
        }
    }
    return true;
}

size_t FileNameStart(std::string_view path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (platform::IsSjisLeadByte(path[i])) {
            ++i;
        } else if (IsSeparator(path[i])) {
            start = i + 1;
        }
    }
    return start;
}

std::string_view ExtensionOf(std::string_view path) {
    // Searching only the file name keeps a dot in a folder out of the result: "a.b\c" has no
    // extension, and "x.tar.gz" gives "gz".
    const std::string_view name = path.substr(FileNameStart(path));
    size_t dot = std::string_view::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (platform::IsSjisLeadByte(name[i])) {
            ++i;
        } else if (name[i] == '.') {
            dot = i;
        }
    }
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool HasExtension(std::string_view path, std::string_view extension) {
    return NormalizeName(ExtensionOf(path)) == NormalizeName(extension);
}

}  // namespace core
