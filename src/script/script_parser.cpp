#include "script/script_parser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/archive_slots.h"
#include "core/sjis_text.h"

#include "core/sjis_text.h"

namespace {

int Clamp(int position, int size) {
    return std::clamp(position, 0, std::max(size, 0));
}

// Bytes taken by a blank at text[pos]: a space, a tab, a CR LF pair or a full-width blank.
int BlankLength(const char* text, int pos, int size) {
    const char c = text[pos];
    if (c == ' ' || c == '\t') {
        return 1;
    }
    if (pos + 1 < size &&
        ((c == '\r' && text[pos + 1] == '\n') || (c == '\x81' && text[pos + 1] == '\x40'))) {
        return 2;
    }
    return 0;
}

bool StartsWith(const char* text, int pos, int size, char a, char b) {
    return pos + 1 < size && text[pos] == a && text[pos + 1] == b;
}

// The position just after the next occurrence of the pair a b at or after pos, or size.
int SkipPast(const char* text, int pos, int size, char a, char b) {
    for (; pos + 1 < size; ++pos) {
        if (text[pos] == a && text[pos + 1] == b) {
            return pos + 2;
        }
    }
    return size;
}

// Where a "//" comment at pos ends: at the first CR or LF after it (the line end itself is no
// part of the comment), or at the end of the text. Files with CR LF, CR or LF line ends read
// alike.
int LineCommentEnd(const char* text, int pos, int size) {
    for (pos += 2; pos < size && text[pos] != '\r' && text[pos] != '\n'; ++pos) {
    }
    return pos;
}

// Bytes of the line end at pos: 2 for CR LF, 1 for a lone CR or LF, else 0.
int LineEndLength(const char* text, int pos, int size) {
    if (StartsWith(text, pos, size, '\r', '\n')) {
        return 2;
    }
    return pos < size && (text[pos] == '\r' || text[pos] == '\n') ? 1 : 0;
}

// Comments as tags and the search for a tag know them: "/*" runs through "*/", "//" through
// the end of its line, which it takes along. Returns the position after the comment at pos,
// or pos when none starts there.
int SkipComment(const char* text, int pos, int size) {
    if (StartsWith(text, pos, size, '/', '*')) {
        return SkipPast(text, pos + 2, size, '*', '/');
    }
    if (StartsWith(text, pos, size, '/', '/')) {
        const int end = LineCommentEnd(text, pos, size);
        return end + LineEndLength(text, end, size);
    }
    return pos;
}

// The search for the next open character, comments skipped, done only as far as the caller
// needs: a text run reads a piece at a time, and searching the whole text ahead for every
// piece made long runs quadratic. The walk carries no state but its position, so walking it
// in steps finds exactly what one walk would.
class OpenSearch {
  public:
    OpenSearch(const char* text, int size, int position, char open)
        : text_(text), size_(size), pos_(position), open_(open) {}

    // Walks on until the open character is found, the text ends, or the walk stands beyond
    // `position`.
    void WalkBeyond(int position) {
        while (!found_ && pos_ <= position) {
            if (pos_ >= size_) {
                pos_ = size_;
                found_ = true;
                return;
            }
            const int after_comment = SkipComment(text_, pos_, size_);
            if (after_comment != pos_) {
                pos_ = after_comment;
                continue;
            }
            const char c = text_[pos_];
            if (c == '\0') {
                pos_ = size_;  // a zero byte ends the script: no tag follows
                found_ = true;
            } else if (c == open_) {
                found_ = true;
            } else {
                pos_ += core::FieldCharLength(text_, pos_, size_);
            }
        }
    }
    // Where the open character stands (size when there is none); the whole text is walked
    // when needed.
    int Found() {
        WalkBeyond(size_);
        return pos_;
    }
    // A bound that lies beyond `position` and at or before the open character: the open
    // character's place when found, else the walk's position.
    int LimitBeyond(int position) {
        WalkBeyond(position);
        return pos_;
    }

  private:
    const char* text_;
    int size_;
    int pos_;
    char open_;
    bool found_ = false;
};

// A growing zero-terminated text in a fixed buffer. Once a character has not fitted, nothing
// more is appended, so a cut text is always a prefix of the whole.
class BoundedText {
  public:
    BoundedText(char* buffer, int size) : buffer_(buffer), capacity_(size - 1) {
        if (size > 0) {
            std::memset(buffer, 0, size);
        }
    }
    // Appends length bytes when they fit in the capacity less reserve; returns whether they did.
    bool Append(const char* bytes, int length, int reserve = 0) {
        if (cut_ || length_ + length > capacity_ - reserve) {
            cut_ = true;
            return false;
        }
        std::memcpy(buffer_ + length_, bytes, length);
        length_ += length;
        return true;
    }
    void AppendClosing(char c) {
        if (length_ < capacity_) {
            buffer_[length_++] = c;
        }
    }
    void Clear() {
        std::memset(buffer_, 0, length_);
        length_ = 0;
        cut_ = false;
    }
    int length() const { return length_; }

  private:
    char* buffer_;
    int capacity_;
    int length_ = 0;
    bool cut_ = false;
};

// How a walk over a tag's arguments ended: at the tag's closing '>', because the comma
// handler asked to stop, or at the end of the text with the tag still open.
enum class ArgsEnd { kClosed, kStopped, kEndOfText };

// Walks the arguments of a tag from pos. Comments are skipped; a comma separates arguments
// wherever it stands, but a '>' inside parentheses belongs to the argument. Every other
// character is handed to on_char(pos, step); on_comma() returns false to stop the walk.
template <typename OnChar, typename OnComma>
ArgsEnd WalkArgs(const char* tag, int pos, int length, OnChar on_char, OnComma on_comma) {
    bool in_parentheses = false;
    while (pos < length) {
        const int after_comment = SkipComment(tag, pos, length);
        if (after_comment != pos) {
            pos = after_comment;
            continue;
        }
        const int step = core::FieldCharLength(tag, pos, length);
        if (step == 1) {
            const char c = tag[pos];
            if (c == '(') {
                in_parentheses = true;
            } else if (c == ')') {
                in_parentheses = false;
            } else if (c == ',') {
                if (!on_comma()) {
                    return ArgsEnd::kStopped;
                }
                ++pos;
                continue;
            } else if (c == '>' && !in_parentheses) {
                return ArgsEnd::kClosed;
            }
        }
        on_char(pos, step);
        pos += step;
    }
    return ArgsEnd::kEndOfText;
}

// Copies the bracket whose open character stands at pos, through its close character, and
// returns the position of the close character, or size. An over-long bracket is cut so that
// the copy still ends with its close character.
int CopyBracket(const char* text, int size, int pos, char* out, int out_size, char close) {
    BoundedText copy(out, out_size);
    bool in_parentheses = false;
    while (pos < size) {
        const int step = core::FieldCharLength(text, pos, size);
        if (step == 1) {
            const char c = text[pos];
            if (c == '(') {
                in_parentheses = true;
            } else if (c == ')') {
                in_parentheses = false;
            } else if (c == close && !in_parentheses) {
                copy.AppendClosing(c);
                return pos;
            }
        }
        copy.Append(text + pos, step, 1);
        pos += step;
    }
    return size;
}

// The scan behind ScanBracket: the position of the close character of the next bracket, or
// size when there is none (the copy then stays empty).
int FindBracket(const char* text, int size, int position, char* out, int out_size, char open,
                char close) {
    OpenSearch search(text, size, Clamp(position, size), open);
    const int open_position = search.Found();
    if (open_position >= size) {
        if (out_size > 0) {
            std::memset(out, 0, out_size);
        }
        return size;
    }
    return CopyBracket(text, size, open_position, out, out_size, close);
}

}  // namespace

CScriptParser::CScriptParser(script::FileService& files)
    : files_(files), work_(std::make_unique<char[]>(kWorkSize)) {}

int CScriptParser::LoadScript(const char* name, SScriptState& state) {
    uint32_t size = 0;
    // A failed read leaves no buffer behind, so the old size never describes a new buffer.
    if (!files_.LoadFile(name, core::kScriptArchive, &state.text, &size) || size > INT32_MAX) {
        files_.FreeBuffer(&state.text);
        state.size = 0;
        return 0;
    }
    state.size = static_cast<int32_t>(size);
    return 1;
}

int CScriptParser::ScanBracket(const char* text, int size, int position, char* out, int out_size,
                               char open, char close) {
    return FindBracket(text, size, position, out, out_size, open, close);
}

int CScriptParser::NextItem(const char* text, int size, int position, char* out, int out_size,
                            int window_has_text) {
    if (out_size > 0) {
        std::memset(out, 0, out_size);
    }
    BoundedText run(work_.get(), std::min(work_size_, out_size));
    position = Clamp(position, size);
    OpenSearch tag_search(text, size, position, '<');

    int pos = position;
    while (pos < tag_search.LimitBeyond(pos + 1)) {
        const char c = text[pos];
        if (c == '[') {
            for (++pos; pos < size && text[pos] != ']';
                 pos += core::FieldCharLength(text, pos, size)) {
            }
            pos = std::min(pos + 1, size);
            continue;
        }
        if (StartsWith(text, pos, size, '/', '/')) {
            pos = LineCommentEnd(text, pos, size);
            continue;
        }
        if (StartsWith(text, pos, size, '/', '*')) {
            pos = SkipPast(text, pos + 2, size, '*', '/');
            continue;
        }
        if ((c == '\r' || c == '\n') && run.length() == 0 && window_has_text != 1) {
            ++pos;
            continue;
        }
        // Beyond pos + 1 the bound cuts no character short that the tag's place would not.
        const int step = core::FieldCharLength(text, pos, tag_search.LimitBeyond(pos + 1));
        if (!run.Append(text + pos, step) && run.length() > 0) {
            // The run is full: hand it out now, the rest follows as the next item.
            std::memcpy(out, work_.get(), run.length());
            return pos;
        }
        pos += step;
    }
    const int tag_start = tag_search.Found();
    if (run.length() > 0) {
        std::memcpy(out, work_.get(), run.length());
        return tag_start;
    }
    if (tag_start >= size) {
        return size;
    }
    char tag[kTagSize];
    const int close = CopyBracket(text, size, tag_start, tag, kTagSize, '>');
    core::CopyText(tag, out, out_size);
    return std::min(close + 1, size);
}

int CScriptParser::IsText(const char* item) {
    return item[0] == '<' ? 0 : 1;
}

int CScriptParser::Equals(const char* a, const char* b) {
    return core::NamesEqual(a, b, INT_MAX) ? 1 : 0;
}

int CScriptParser::GetTagName(const char* tag, char* out, int out_size) {
    const int length = static_cast<int>(std::strlen(tag));
    BoundedText name(out, out_size);
    int name_length = 0;
    int pos = length > 0 ? 1 : 0;
    while (pos < length) {
        const int blank = BlankLength(tag, pos, length);
        if (blank > 0) {
            pos += blank;
            if (name_length > 0) {
                return pos;
            }
            continue;
        }
        const int step = core::FieldCharLength(tag, pos, length);
        if (step == 2) {
            pos += step;
            continue;
        }
        if (tag[pos] == '>') {
            return pos + 1;
        }
        name.Append(tag + pos, 1);
        ++name_length;
        ++pos;
    }
    return pos;
}

int CScriptParser::CountArgs(const char* tag, int position) {
    const int length = static_cast<int>(std::strlen(tag));
    int commas = 0;
    const ArgsEnd end = WalkArgs(
        tag, Clamp(position, length), length, [](int, int) {},
        [&commas] {
            ++commas;
            return true;
        });
    return std::min(end == ArgsEnd::kClosed ? commas + 1 : commas, kMaxArgs);
}

int CScriptParser::ExtractArg(const char* tag, int position, int index, char* out, int out_size) {
    const int length = static_cast<int>(std::strlen(tag));
    char arg[kArgSize];
    BoundedText current(arg, kArgSize);
    int current_index = 0;
    const ArgsEnd end = WalkArgs(
        tag, Clamp(position, length), length,
        [&](int pos, int step) { current.Append(tag + pos, step); },
        [&] {
            if (current_index == index) {
                return false;
            }
            current.Clear();
            ++current_index;
            return true;
        });
    const bool found =
        end == ArgsEnd::kStopped || (end == ArgsEnd::kClosed && current_index == index);
    if (!found) {
        return 0;
    }
    Trim(arg);
    core::CopyText(arg, out, out_size);
    return 1;
}

int CScriptParser::GetCommand(const char* tag, char* name_out, int name_size) {
    const int position = GetTagName(tag, name_out, name_size);
    return CountArgs(tag, position);
}

int CScriptParser::GetArg(const char* tag, int index, char* out, int out_size) {
    if (index < 0 || index >= kMaxArgs) {
        return 0;
    }
    char name[kArgSize];
    const int position = GetTagName(tag, name, kArgSize);
    return ExtractArg(tag, position, index, out, out_size);
}

char* CScriptParser::Trim(char* text) {
    const int length = static_cast<int>(std::strlen(text));
    int start = 0;
    for (int blank; start < length && (blank = BlankLength(text, start, length)) > 0;) {
        start += blank;
    }
    int end = start;
    for (int pos = start; pos < length;) {
        const int blank = BlankLength(text, pos, length);
        if (blank > 0) {
            pos += blank;
        } else {
            pos += core::FieldCharLength(text, pos, length);
            end = pos;
        }
    }
    std::memmove(text, text + start, end - start);
    text[end - start] = '\0';
    return text;
}

int CScriptParser::ReadLabel(const char* text, int size, int position, char* out, int out_size) {
    return std::min(ScanBracket(text, size, position, out, out_size, '[', ']') + 1, size);
}

int CScriptParser::CountLabels(const char* text, int size) {
    char label[kTagSize];
    int count = 0;
    for (int pos = ReadLabel(text, size, 0, label, kTagSize); pos < size;
         pos = ReadLabel(text, size, pos, label, kTagSize)) {
        ++count;
    }
    return count;
}

int CScriptParser::AllocLabels(SScriptState& state, int count) {
    FreeLabels(state);
    if (count > 0) {
        state.labels = std::make_unique<SScriptLabel[]>(count);
        state.label_count = count;
    }
    return 1;
}

int CScriptParser::SetLabel(SScriptState& state, int index, const char* bracketed_name,
                            int position) {
    if (index < 0 || index >= state.label_count || bracketed_name[0] == '\0') {
        return 0;
    }
    SScriptLabel& row = state.labels[index];
    row = SScriptLabel{};
    row.position = position;
    const int inner = std::max(static_cast<int>(std::strlen(bracketed_name)) - 2, 0);
    const char* name = bracketed_name + 1;
    std::memcpy(row.name, name, core::FitOnCharBoundary(name, inner, kLabelNameSize));
    return 1;
}

int CScriptParser::BuildLabels(SScriptState& state) {
    const char* text = reinterpret_cast<const char*>(state.text);
    AllocLabels(state, CountLabels(text, state.size));
    char label[kTagSize];
    int index = 0;
    for (int pos = ReadLabel(text, state.size, 0, label, kTagSize); pos < state.size;
         pos = ReadLabel(text, state.size, pos, label, kTagSize)) {
        SetLabel(state, index++, label, pos);
    }
    return 1;
}

int CScriptParser::FindLabel(const SScriptState& state, const char* name) {
    for (int i = 0; i < state.label_count; ++i) {
        if (core::NamesEqual(state.labels[i].name, name, kLabelNameSize)) {
            return state.labels[i].position;
        }
    }
    return -1;
}

int CScriptParser::FreeLabels(SScriptState& state) {
    state.labels.reset();
    state.label_count = 0;
    return 1;
}

int CScriptParser::ClearCallStack(SScriptState& state) {
    state.call_stack = SCallStack{};
    return 1;
}

int CScriptParser::PushCall(SCallStack& stack, int position, const char* script_name) {
    if (stack.top < 0 || stack.top >= kCallStackDepth) {
        return 0;
    }
    char* name = stack.name[stack.top];
    core::CopyText(std::string_view(script_name, strnlen(script_name, kScriptNameSize)), name,
                   kScriptNameSize);
    stack.position[stack.top] = position;
    ++stack.top;
    return 1;
}

int CScriptParser::PopCall(SCallStack& stack, char* name_out, int name_size) {
    if (stack.top <= 0) {
        stack.top = 0;
        return -1;
    }
    stack.top = std::min(stack.top, kCallStackDepth) - 1;
    char* name = stack.name[stack.top];
    core::CopyText(std::string_view(name, strnlen(name, kScriptNameSize)), name_out, name_size);
    const int position = stack.position[stack.top];
    stack.position[stack.top] = 0;
    std::memset(name, 0, kScriptNameSize);
    return position;
}
