// The script viewer: where each line of the running script starts, so that a read position
// can be turned into its line.
#pragma once

#include <cstdint>
#include <memory>

#include "viewers/debug_viewer.h"

class CViewerScript : public CDebugViewer {
  public:
    static constexpr int kMaxLines = 100000;
    static constexpr int kNameSize = 260;

    CViewerScript();

    // Records the offset at which each line of the text starts (a line ends after its "\n"),
    // at most kMaxLines of them, and keeps the name.
    void SetCurrentFile(const char* text, int length, const char* name);
    // The line holding byte offset `offset`: the last line starting at or before it; 0 for
    // an offset before the text or with no lines recorded.
    int FindLine(int offset) const;

    int GetLineCount() const { return line_count_; }
    int GetLineStart(int line) const;
    const char* GetFileName() const { return name_; }

  private:
    std::unique_ptr<int32_t[]> line_starts_;
    int32_t line_count_ = 0;
    char name_[kNameSize] = {};
};
