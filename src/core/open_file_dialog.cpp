/*
 * Converts the caller's Shift-JIS texts to UTF-8, has the platform show the dialog, and converts
 * the chosen path back. The output buffer is written last, after the checks have passed.
 */
#include "core/open_file_dialog.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"

namespace core {
namespace {

std::string Utf8(const char* sjis) {
    return sjis != nullptr ? platform::SjisToUtf8(sjis) : std::string();
}

// "Scripts\0*.txt\0All\0*.*\0\0": description and patterns, pair after pair.
std::vector<platform::FileDialogFilter> ParseFilter(const char* filter) {
    std::vector<platform::FileDialogFilter> filters;
    if (filter == nullptr) {
        return filters;
    }
    for (const char* at = filter; *at != '\0';) {
        // For "All\0*.*\0\0" the patterns start at offset 4 and the next description at 8, where
        // the empty text ends the loop.
        const char* patterns = at + std::strlen(at) + 1;
        if (*patterns == '\0') {
            break;  // a description without patterns ends the list
        }
        filters.push_back({Utf8(at), Utf8(patterns)});
        at = patterns + std::strlen(patterns) + 1;
    }
    return filters;
}

std::string StartFolder(const char* sub_folder) {
    std::error_code error;
    // The error_code form does not throw; on failure the folder is empty and the sub-folder alone
    // remains.
    std::filesystem::path folder = std::filesystem::current_path(error);
    // Without a sub-folder the dialog starts in the current folder itself.
    if (sub_folder != nullptr && *sub_folder != '\0') {
        folder /= platform::HostPath(sub_folder);
    }
    return folder.string();
}

}  // namespace

int OpenFileDialog(char* file, size_t size, const char* filter, const char* title,
                   const char* default_extension, const char* sub_folder) {
    const platform::FileDialogRequest request{Utf8(title), StartFolder(sub_folder),
                                              ParseFilter(filter), Utf8(default_extension)};
    std::string chosen;
    if (file == nullptr || !platform::ChooseFileToOpen(request, chosen)) {
        return 0;
    }
    const std::string path = platform::Utf8ToSjis(chosen);
    // An empty conversion result counts as no choice. The zero needs a byte too, so a 260-byte
    // buffer takes paths of up to 259 bytes.
    if (path.empty() || path.size() + 1 > size) {
        return 0;
    }
    std::memcpy(file, path.c_str(), path.size() + 1);
    return 1;
}

}  // namespace core
