/*
 * Indexes the line starts of a script text, so that a byte offset can be turned into a line number
 * by binary search. Each SetCurrentFile replaces the previous index, and only the offsets are
 * kept, not the text.
 */
#include "viewers/viewer_script.h"

#include <algorithm>
#include <cstring>

#include "core/sjis_text.h"

CViewerScript::CViewerScript()
    : CDebugViewer("CViewerScript", "CViewerScript::【スクリプトビュア】"),
      line_starts_(std::make_unique<int32_t[]>(kMaxLines)) {}

void CViewerScript::SetCurrentFile(const char* text, int length, const char* name) {
    int count = 0;
    for (int start = 0; start < length && count < kMaxLines; ++count) {
        line_starts_[count] = start;
        const void* end = std::memchr(text + start, '\n', static_cast<size_t>(length - start));
        start =
            end != nullptr ? static_cast<int>(static_cast<const char*>(end) - text) + 1 : length;
    }
    line_count_ = count;
    core::CopyText(name != nullptr ? name : "", name_, kNameSize);
}

int CViewerScript::FindLine(int offset) const {
    const int32_t* first = line_starts_.get();
    const int32_t* after = std::upper_bound(first, first + line_count_, offset);
    return after == first ? 0 : static_cast<int>(after - first) - 1;
}

int CViewerScript::GetLineStart(int line) const {
    return line >= 0 && line < line_count_ ? line_starts_[line] : -1;
}
