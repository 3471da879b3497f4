// The script reader: hands a Shift-JIS scenario script out item by item (a run of message
// text or one command tag), takes tags apart into a command name and its arguments, builds
// and searches a script's label table and keeps the call stack of sub-script calls.
//
// The reader keeps no position of its own; every operation is given the text it works on.
// Nothing here reads outside the given text or writes outside the given buffers: texts that
// exceed the limits below are cut on a character boundary.
#pragma once

#include <memory>

#include "script/script_state.h"

#include "script/game_services.h"

class CScriptParser {
  public:
    static constexpr int kWorkSize = 1024;  // a text run holds at most 1023 bytes
    static constexpr int kTagSize = 260;    // a tag, "<" through ">", holds at most 259 bytes
    static constexpr int kArgSize = 260;    // one entry of a command's argument array
    static constexpr int kMaxArgs = 50;

    // Scripts are read through the application's file loader.
    explicit CScriptParser(script::FileService& files);

    // Reads a script from the script archive into the state's text and size: 1, or 0 with
    // no text when the loader fails (it has logged the name).
    int LoadScript(const char* name, SScriptState& state);

    // The next item from position, copied into out; returns the position after it. A text
    // run longer than the work buffer or than out is handed out in pieces.
    int NextItem(const char* text, int size, int position, char* out, int out_size,
                 int window_has_text);
    static int IsText(const char* item);
    static int Equals(const char* a, const char* b);

    // Commands: the name, the argument count (at most kMaxArgs) and one trimmed argument.
    static int GetCommand(const char* tag, char* name_out, int name_size);
    static int GetArg(const char* tag, int index, char* out, int out_size);
    static int GetTagName(const char* tag, char* out, int out_size);
    static int CountArgs(const char* tag, int position);
    static int ExtractArg(const char* tag, int position, int index, char* out, int out_size);
    static char* Trim(char* text);

    // Returns the position of the close character, or the end of the text.
    static int ScanBracket(const char* text, int size, int position, char* out, int out_size,
                           char open, char close);

    // Labels: ReadLabel returns the position just after the label's "]".
    static int ReadLabel(const char* text, int size, int position, char* out, int out_size);
    static int CountLabels(const char* text, int size);
    static int AllocLabels(SScriptState& state, int count);
    static int SetLabel(SScriptState& state, int index, const char* bracketed_name, int position);
    static int BuildLabels(SScriptState& state);
    static int FindLabel(const SScriptState& state, const char* name);
    static int FreeLabels(SScriptState& state);

    // Call stack of sub-script calls. PushCall refuses (0) a call deeper than the stack.
    static int ClearCallStack(SScriptState& state);
    static int PushCall(SCallStack& stack, int position, const char* script_name);
    static int PopCall(SCallStack& stack, char* name_out, int name_size);

  private:
    script::FileService& files_;
    std::unique_ptr<char[]> work_;
    int work_size_ = kWorkSize;
};
