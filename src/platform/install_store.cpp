/*
 * Loads one section of an INI file into a map and answers lookups from it. Open stores names in
 * upper case and values in Shift-JIS; ReadText and ReadNumber upper-case the asked name the same
 * way, and find nothing until Open has filled the map. Both leave their output alone when they
 * answer false.
 */
#include "platform/install_store.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/dev_log.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// No install file needs more; a larger one (or an endless device) is refused unread.
constexpr size_t kLargestInstallFile = 1 << 20;

// Carriage returns go too, so files with CRLF line ends read the same.
std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// Bytes of 0x80 and above stay as they are, so multi-byte UTF-8 characters pass through whole.
std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// An unset variable and an empty one look the same to the caller.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string InstallStore::DefaultPath() {
    if (std::string file = EnvOrEmpty("SORVELT_INSTALL_FILE"); !file.empty()) {
        return file;
    }
    std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
    if (config.empty()) {
        config = EnvOrEmpty("HOME") + "/.config";
    }
    return config + "/sorvelt/install.ini";
}

bool InstallStore::Open(std::string_view key, const std::string& file_path) {
    // Cleared before reading, so a failed Open leaves no values of an earlier key behind.
    values_.clear();
    InputFile input;
    input.OpenHostPath(file_path);
    std::string bytes;
    const ReadResult read = ReadWholeFile(input, kLargestInstallFile, bytes);
    if (read == ReadResult::kTooLarge) {
        DevLog(LogLevel::kWarning, LogChannel::kPlatform,
               "install file %s is larger than %zu bytes; not read", file_path.c_str(),
               kLargestInstallFile);
    }
    if (read != ReadResult::kRead) {
        return false;
    }
    std::istringstream file(bytes);
    const std::string wanted = UpperAscii(SjisToUtf8(key));
    bool found = false;
    bool inside = false;
    std::string line;
    while (std::getline(file, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            continue;
        }
        if (text.front() == '[' && text.back() == ']') {
            // A different header ends the section; a repeated one adds to it, later values
            // replacing earlier ones of the same name.
            inside = UpperAscii(text.substr(1, text.size() - 2)) == wanted;
            found = found || inside;
            continue;
        }
        // The first equals sign splits the line, so "PATH=a=b" gives PATH the value "a=b".
        const size_t equals = text.find('=');
        if (inside && equals != std::string::npos) {
            values_[UpperAscii(Trim(std::string_view(text).substr(0, equals)))] =
                Utf8ToSjis(Trim(std::string_view(text).substr(equals + 1)));
        }
    }
    return found;
}

bool InstallStore::ReadText(std::string_view name, std::string& out, size_t limit) const {
    const auto it = values_.find(UpperAscii(name));
    // One byte is kept for the ending zero: a 10-byte value needs a limit of 11.
    if (it == values_.end() || it->second.size() + 1 > limit) {
        return false;
    }
    out = it->second;
    return true;
}

bool InstallStore::ReadNumber(std::string_view name, uint32_t& out) const {
    const auto it = values_.find(UpperAscii(name));
    if (it == values_.end() || it->second.empty()) {
        return false;
    }
    const std::string& text = it->second;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
    // strtoull accepts signs and would wrap "-1", so they are refused here; "12x" stops at the x
    // and fails, while "010" reads as decimal 10.
    if (*end != '\0' || value > 0xFFFFFFFFull || text[0] == '-' || text[0] == '+') {
        return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace platform
