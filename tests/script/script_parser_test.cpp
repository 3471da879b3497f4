/*
 * Exercises the script parser from raw bytes to commands: NextItem cuts a script into text runs
 * and tags, GetCommand and GetArg take one tag apart, and the label and call stack functions keep
 * the positions a script can jump to. ReadItems feeds each returned position into the next call,
 * and TakeApart asks for the argument count before it reads the arguments. Many inputs hold
 * two-byte characters whose second byte equals a bracket, a backslash or another ASCII sign, so a
 * scan that goes byte by byte instead of character by character fails.
 */
#include "script/script_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"

namespace {

// A script as the file loader hands it out: exactly its bytes on the heap, no terminating
// zero, so that a read past the end shows under the address sanitizer.
class ScriptText {
  public:
    // An exact-size copy, which is also valid for an empty script. The bytes have no terminator,
    // so data() is of use only together with size().
    explicit ScriptText(const std::string& text)
        : size_(static_cast<int>(text.size())), bytes_(new char[text.size()]) {
        std::memcpy(bytes_.get(), text.data(), text.size());
    }
    const char* data() const { return bytes_.get(); }
    int size() const { return size_; }

  private:
    int size_;
    std::unique_ptr<char[]> bytes_;
};

// Every item of a script in order, as the stepper reads them.
std::vector<std::string> ReadItems(const std::string& script, int window_has_text = 0) {
    CGameApp app;
    CScriptParser parser(app);
    ScriptText text(script);
    std::vector<std::string> items;
    // Room for 1023 bytes of an item and its zero.
    char out[1024];
    for (int pos = 0; pos < text.size();) {
        const int next =
            parser.NextItem(text.data(), text.size(), pos, out, sizeof out, window_has_text);
        // A position that does not advance would loop forever, so it is reported here and the loop
        // is left just below.
        EXPECT_GT(next, pos) << "no progress at " << pos;
        EXPECT_LE(next, text.size());
        if (next <= pos) {
            break;
        }
        items.push_back(out);
        pos = next;
    }
    return items;
}

using Items = std::vector<std::string>;

TEST(ScriptParserItems, SplitsTextRunsTagsLabelsAndComments) {
    // The expected list covers the whole script, so a piece that is lost, doubled or empty fails
    // the case.
    struct Case {
        const char* name;
        std::string script;
        Items items;
    };
    // Some results are easy to get wrong. Labels in front of a tag vanish with their line ends and
    // leave no empty item, whereas an unclosed block comment at the end does give one empty item.
    // Parentheses are not counted: after two opening ones, a single closing one is enough for the
    // next > to end the tag. An unclosed label drops text only up to the next tag.
    const Case cases[] = {
        {"text and tags", "abc<KW>def", {"abc", "<KW>", "def"}},
        {"label inside a run is removed", "text[label]more<KW>", {"textmore", "<KW>"}},
        {"label line at the top of a page", "[start]\r\nHello<KW>", {"Hello", "<KW>"}},
        {"only labels before a tag", "[a]\r\n[b]\r\n<KW>x", {"<KW>", "x"}},
        {"line comment keeps its line end", "a//c<x>\r\nb<KW>", {"a\r\nb", "<KW>"}},
        // A comment ends at LF or a lone CR as at CR LF: the tags after it are found.
        {"comment in an LF file", "//c\nHello<KW>x", {"Hello", "<KW>", "x"}},
        {"comment in a CR file", "a//c\rb<KW>x", {"a\rb", "<KW>", "x"}},
        {"block comment hides a tag", "a/*<x>*/b<KW>", {"ab", "<KW>"}},
        {"comment inside a tag", "<Cmd a,//x\r\nb>t", {"<Cmd a,//x\r\nb>", "t"}},
        {"> inside parentheses", "<Cmd (a>b)>rest", {"<Cmd (a>b)>", "rest"}},
        {"two ( and one ) close the parentheses", "<C ((a)>b>", {"<C ((a)>", "b>"}},
        {"unclosed tag runs to the end", "ab<Cmd x", {"ab", "<Cmd x"}},
        {"unclosed label drops the rest of the run", "ab[cd<KW>", {"ab", "<KW>"}},
        {"unclosed block comment", "ab<KW>/*x<y>", {"ab", "<KW>", ""}},
        {"trail bytes 0x5B 0x5C 0x7C in a run",
         "\x83\x5C\x81\x5B\x83\x7C<KW>",
         {"\x83\x5C\x81\x5B\x83\x7C", "<KW>"}},
        {"trail byte 0x3C is no tag", "\x81\x3C<KW>", {"\x81\x3C", "<KW>"}},
        {"lead byte at the very end", "ab<KW>c\x82", {"ab", "<KW>", "c\x82"}},
        {"zero byte ends the script", std::string("ab\0<KW>", 7), {"ab"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadItems(c.script), c.items) << c.name;
    }
}

TEST(ScriptParserItems, LineBreaksAtTheStartOfARunFollowTheWindow) {
    // With no text in the window the break in front of "next" is dropped; with the flag set, as in
    // the next check, it is kept.
    EXPECT_EQ(ReadItems("<KW>\r\nnext", 0), (Items{"<KW>", "next"}));
    EXPECT_EQ(ReadItems("<KW>\r\nnext", 1), (Items{"<KW>", "\r\nnext"}));
    // Only breaks at the start of a run are dropped. Here "a" comes first, so both breaks stay
    // even with the flag at 0, and just the label between them goes.
    EXPECT_EQ(ReadItems("a\r\n[x]\r\nb", 0), (Items{"a\r\n\r\nb"}));
}

TEST(ScriptParserItems, TheLastItemReturnsTheEndOfTheText) {
    CGameApp app;
    CScriptParser parser(app);
    ScriptText text("ab<KW>");
    char out[1024];
    // The result is where the next item begins: the run "ab" ends at 2, which is where the tag
    // starts.
    EXPECT_EQ(parser.NextItem(text.data(), text.size(), 0, out, sizeof out, 0), 2);
    EXPECT_EQ(parser.NextItem(text.data(), text.size(), 2, out, sizeof out, 0), text.size());
    EXPECT_STREQ(out, "<KW>");
    // A position outside the text reads nothing and stays inside it.
    EXPECT_EQ(parser.NextItem(text.data(), text.size(), -5, out, sizeof out, 0), 2);
    // Past the end the answer is the text's size with an empty item, so a loop that runs until the
    // size is reached still stops.
    EXPECT_EQ(parser.NextItem(text.data(), text.size(), 99, out, sizeof out, 0), text.size());
    EXPECT_STREQ(out, "");
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& unit, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += unit;
    }
    return s;
}

TEST(ScriptParserItems, AnOverLongRunComesInWholeCharacterPieces) {
    // "ab" then two-byte characters: the 1023-byte limit falls inside a character.
    const std::string run = "ab" + Repeat("\x82\xA0", 700);
    const Items items = ReadItems(run + "<KW>");
    // The run has 2 + 1400 = 1402 bytes. Byte 1023 would be the first half of a character, so the
    // first piece stops at 1022 and the other 380 bytes follow as a second item. Joined, the
    // pieces must give the run back without loss.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].size(), 1022u);
    EXPECT_EQ(items[0] + items[1], run);
    EXPECT_EQ(items[2], "<KW>");

    // A smaller output buffer is respected in the same way.
    CGameApp app;
    CScriptParser parser(app);
    ScriptText text(run);
    char out[16];
    const int next = parser.NextItem(text.data(), text.size(), 0, out, sizeof out, 0);
    // 16 bytes leave room for 15, which again falls inside a character, so 14 are taken. The
    // returned position counts the bytes really written, so the next call goes on from there.
    EXPECT_EQ(next, 14);
    EXPECT_EQ(std::string(out), run.substr(0, 14));
}

TEST(ScriptParserItems, AnOverLongTagIsCutAndStillClosed) {
    // 408 bytes long: 7 in front, 400 of two-byte characters and the closing sign.
    const std::string tag = "<Cmd a," + Repeat("\x82\xA0", 200) + ">";
    const Items items = ReadItems("x" + tag + "after");
    ASSERT_EQ(items.size(), 3u);
    // Unlike a run, a tag is not continued in a second item. What does not fit is skipped, and
    // "after" comes next.
    EXPECT_LE(items[1].size(), 259u);
    EXPECT_EQ(items[1].back(), '>');
    EXPECT_EQ(items[1].substr(0, items[1].size() - 1), tag.substr(0, items[1].size() - 1));
    // The front part and the closing sign make 8 bytes, so whole characters keep the length even;
    // an odd length means a half was left behind.
    EXPECT_EQ(items[1].size() % 2, 0u) << "a two-byte character was split";
    EXPECT_EQ(items[2], "after");
    // The cut tag still parses, with "a" and the shortened text as its two arguments. The
    // temporary string that takes the name lives until the end of this statement.
    EXPECT_EQ(CScriptParser::GetCommand(items[1].c_str(), std::string(32, 0).data(), 32), 2);
}

TEST(ScriptParserItems, IsTextAndEquals) {
    EXPECT_EQ(CScriptParser::IsText("<KW>"), 0);
    EXPECT_EQ(CScriptParser::IsText("text"), 1);
    // An empty item counts as text; only a tag does not.
    EXPECT_EQ(CScriptParser::IsText(""), 1);
    EXPECT_EQ(CScriptParser::Equals("ImageLoad", "imageLOAD"), 1);
    // Equals does not trim, so a trailing blank makes a difference.
    EXPECT_EQ(CScriptParser::Equals("KW", "KW "), 0);
    // Only single-byte letters fold: these trail bytes are "A" and "a".
    EXPECT_EQ(CScriptParser::Equals("\x83\x41", "\x83\x61"), 0);
    EXPECT_EQ(CScriptParser::Equals("x\x83\x41", "X\x83\x41"), 1);
}

// A tag taken apart, in a form that can be compared as a whole.
struct Command {
    std::string name;
    std::vector<std::string> args;
};

// GetCommand writes the name and returns the argument count, and GetArg then finds each argument
// in the tag again by its index. Every index below the count must succeed.
Command TakeApart(const std::string& tag) {
    Command command;
    char name[260];
    const int count = CScriptParser::GetCommand(tag.c_str(), name, sizeof name);
    command.name = name;
    for (int i = 0; i < count; ++i) {
        char arg[260];
        EXPECT_EQ(CScriptParser::GetArg(tag.c_str(), i, arg, sizeof arg), 1) << tag << " " << i;
        command.args.push_back(arg);
    }
    return command;
}

using Args = std::vector<std::string>;

TEST(ScriptParserTags, NamesAndArguments) {
    struct Case {
        std::string tag;
        std::string name;
        Args args;
    };
    // A blank after the name opens an argument, even an empty one, while a comma directly after
    // the name becomes part of it. Parentheses protect a > but not a comma, so (1,2) gives two
    // arguments. When the tag is never closed its last argument is not counted, which is why a
    // lead byte that swallows the closing sign leaves none. One literal is written in two parts
    // because the C of Cmd would otherwise be read as another hex digit.
    const Case cases[] = {
        {"<KW>", "KW", {}},
        {"<KW >", "KW", {""}},
        {"<Cmd a,,b>", "Cmd", {"a", "", "b"}},
        {"<Cmd,1>", "Cmd,1", {}},
        {"<Cmd (1,2)>", "Cmd", {"(1", "2)"}},
        {"<Cmd (a>b),c>", "Cmd", {"(a>b)", "c"}},
        {"<Cmd -, x >", "Cmd", {"-", "x"}},
        {"<Cmd \x81\x40 a b\t,\tc \x81\x40>", "Cmd", {"a b", "c"}},
        {"<\r\n  Cmd\r\n a,\r\n b\r\n>", "Cmd", {"a", "b"}},
        {"<Cmd\x81\x40x>", "Cmd", {"x"}},
        {"<\x8A\xBF"
         "Cmd x>",
         "Cmd",
         {"x"}},
        {"<Cmd a, /* x, y */ b>", "Cmd", {"a", "b"}},
        {"<Cmd a, // x, y\r\n b>", "Cmd", {"a", "b"}},
        {"<Cmd a, // x, y\n b>", "Cmd", {"a", "b"}},
        {"<Cmd \x83\x5C\x81\x5B\x83\x7C.png,\x95\x5C>",
         "Cmd",
         {"\x83\x5C\x81\x5B\x83\x7C.png", "\x95\x5C"}},
        {"<Cmd a\x88\x81@>", "Cmd", {"a\x88\x81@"}},  // 0x81 0x40 here is no blank
        {"<Cmd a\x82>", "Cmd", {}},                   // the lead byte takes the ">" along
        {"<Cmd a,b\x82", "Cmd", {"a"}},               // unclosed, a lead byte at the very end
    };
    for (const Case& c : cases) {
        const Command command = TakeApart(c.tag);
        EXPECT_EQ(command.name, c.name) << c.tag;
        EXPECT_EQ(command.args, c.args) << c.tag;
    }
}

TEST(ScriptParserTags, AMissingArgumentLeavesTheOutputAlone) {
    // The known content shows that a refused call writes nothing, not even a terminator, so a
    // caller's default survives.
    char out[8] = "keep";
    EXPECT_EQ(CScriptParser::GetArg("<KW>", 0, out, sizeof out), 0);
    EXPECT_EQ(CScriptParser::GetArg("<Cmd a>", 1, out, sizeof out), 0);
    EXPECT_EQ(CScriptParser::GetArg("<Cmd a>", -1, out, sizeof out), 0);
    EXPECT_STREQ(out, "keep");
    // A value that is too long still counts as found: eight bytes take seven letters and the zero.
    EXPECT_EQ(CScriptParser::GetArg("<Cmd abcdefghij>", 0, out, sizeof out), 1);
    EXPECT_STREQ(out, "abcdefg");
}

TEST(ScriptParserTags, ArgumentsBeyondFiftyAreCut) {
    std::string tag = "<Cmd 0";
    for (int i = 1; i < 60; ++i) {
        tag += ',';
        tag += std::to_string(i);
    }
    tag += ">";
    char name[32];
    // The tag has 60 arguments, 0 to 59. Counting stops at 50, and GetArg keeps to the same limit:
    // index 49 is the last it gives out, and 50 is refused although the text is there.
    EXPECT_EQ(CScriptParser::GetCommand(tag.c_str(), name, sizeof name), 50);
    char arg[260];
    EXPECT_EQ(CScriptParser::GetArg(tag.c_str(), 49, arg, sizeof arg), 1);
    EXPECT_STREQ(arg, "49");
    EXPECT_EQ(CScriptParser::GetArg(tag.c_str(), 50, arg, sizeof arg), 0);
}

TEST(ScriptParserTags, TrimKeepsInnerBlanksAndWholeCharacters) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // The third case has to be read from the front. Seen from the end, its last two bytes look
    // like the two-byte blank, but the first of them belongs to the character before.
    const Case cases[] = {
        {"  a b  ", "a b"},
        {"\x81\x40\r\n\tx\r\n\x81\x40", "x"},
        {"\x88\x81\x40", "\x88\x81\x40"},  // a character ending in 0x81, then "@"
        {"\r", "\r"},                      // a lone CR is no blank
        {"   ", ""},
    };
    for (const Case& c : cases) {
        // Trim takes a writable buffer, so each case is copied first.
        std::string buffer = c.text;
        EXPECT_EQ(std::string(CScriptParser::Trim(buffer.data())), c.trimmed) << c.text;
    }
}

TEST(ScriptParserTags, NameOutputIsBounded) {
    char name[4];
    // The short buffer cuts the name to three letters and a zero, and the arguments are still
    // counted in full.
    EXPECT_EQ(CScriptParser::GetCommand("<LongName a,b>", name, sizeof name), 2);
    EXPECT_STREQ(name, "Lon");
}

// Points the state at the script's own bytes and builds its label table. Nothing is copied for
// state.text, so the ScriptText must outlive the state.
SScriptState StateOf(const ScriptText& text) {
    SScriptState state;
    state.text = reinterpret_cast<uint8_t*>(const_cast<char*>(text.data()));
    state.size = text.size();
    CScriptParser::BuildLabels(state);
    return state;
}

TEST(ScriptParserLabels, BuildsAndFindsLabels) {
    const std::string script =
        "a[Start]b// [comment]\r\n/* [block] */<Cmd [inTag]>[start]c[\x81\x5D\x83\x5B]d[end]";
    ScriptText text(script);
    SScriptState state = StateOf(text);
    // The four are the two spellings of start, the label inside the tag and the two-byte one.
    // Labels in comments do not count.
    ASSERT_EQ(state.label_count, 4);  // "[end]" closes on the last byte and is not registered
    // A label's position is the first byte behind its closing bracket, where reading goes on after
    // a jump.
    const auto after = [&](const std::string& label) {
        return static_cast<int>(script.find(label) + label.size());
    };
    EXPECT_EQ(CScriptParser::FindLabel(state, "START"), after("[Start]"));
    // Letter case is ignored, so both spellings match the same name, and the first label in the
    // script wins: position 8, not the later one.
    EXPECT_EQ(CScriptParser::FindLabel(state, "start"), after("[Start]"));
    EXPECT_EQ(CScriptParser::FindLabel(state, "intag"), after("[inTag]"));
    // This name contains the byte values of both square brackets as second halves of characters;
    // neither may open or close a label.
    EXPECT_EQ(CScriptParser::FindLabel(state, "\x81\x5D\x83\x5B"), after("\x83\x5B]"));
    EXPECT_EQ(CScriptParser::FindLabel(state, "comment"), -1);
    EXPECT_EQ(CScriptParser::FindLabel(state, "end"), -1);
    EXPECT_EQ(CScriptParser::FreeLabels(state), 1);
    EXPECT_EQ(CScriptParser::FindLabel(state, "start"), -1);

    // A line comment ends at LF as at CR LF.
    ScriptText lf("// [comment]\n[real]x");
    SScriptState lf_state = StateOf(lf);
    // The comment and its line end take 13 bytes and the label 6, so the position is 19.
    EXPECT_EQ(CScriptParser::FindLabel(lf_state, "real"), 19);
    EXPECT_EQ(CScriptParser::FindLabel(lf_state, "comment"), -1);
}

TEST(ScriptParserLabels, LongNamesAreCutToSixtyFourBytes) {
    const std::string long_name = Repeat("n", 70);
    ScriptText text("[" + long_name + "]x[" + Repeat("\x82\xA0", 40) + "]x");
    SScriptState state = StateOf(text);
    ASSERT_EQ(state.label_count, 2);
    // The label closes after 1 + 70 + 1 bytes, hence 72. The full name finds it although just 64
    // bytes are stored, so a search compares no more than those.
    EXPECT_EQ(CScriptParser::FindLabel(state, long_name.c_str()), 72);
    EXPECT_EQ(CScriptParser::FindLabel(state, long_name.substr(0, 64).c_str()), 72);
    // Reads by length, so the check does not rely on a zero behind a name that fills all 64 bytes.
    EXPECT_EQ(std::string(state.labels[0].name, 64), long_name.substr(0, 64));
    // The 80-byte name is cut to 32 whole characters.
    EXPECT_EQ(std::string(state.labels[1].name, 64), Repeat("\x82\xA0", 32));
}

TEST(ScriptParserLabels, SetLabelRefusesBadRows) {
    SScriptState state;
    CScriptParser::AllocLabels(state, 2);
    EXPECT_EQ(CScriptParser::SetLabel(state, 2, "[x]", 5), 0);
    EXPECT_EQ(CScriptParser::SetLabel(state, -1, "[x]", 5), 0);
    // An empty name is refused even though the row exists.
    EXPECT_EQ(CScriptParser::SetLabel(state, 0, "", 5), 0);
    EXPECT_EQ(CScriptParser::SetLabel(state, 1, "[x]", 5), 1);
    // SetLabel was given the name in brackets; the search uses the bare name.
    EXPECT_EQ(CScriptParser::FindLabel(state, "x"), 5);
    // Allocating zero rows drops the old ones, so the earlier label can no longer be found.
    CScriptParser::AllocLabels(state, 0);
    EXPECT_EQ(state.label_count, 0);
    EXPECT_EQ(CScriptParser::FindLabel(state, "x"), -1);
}

TEST(ScriptParserCallStack, PushesAndPopsInOrder) {
    SCallStack stack = {};
    EXPECT_EQ(CScriptParser::PushCall(stack, 10, "a.txt"), 1);
    EXPECT_EQ(CScriptParser::PushCall(stack, 20, "b.txt"), 1);
    char name[32] = "junk";
    EXPECT_EQ(CScriptParser::PopCall(stack, name, sizeof name), 20);
    EXPECT_STREQ(name, "b.txt");
    EXPECT_EQ(CScriptParser::PopCall(stack, name, sizeof name), 10);
    EXPECT_STREQ(name, "a.txt");
    EXPECT_EQ(CScriptParser::PopCall(stack, name, sizeof name), -1);
    EXPECT_EQ(stack.top, 0);
    // Popping an empty stack a second time must not push the top below zero, or the next call
    // would be stored in front of the array.
    EXPECT_EQ(CScriptParser::PopCall(stack, name, sizeof name), -1);
    EXPECT_EQ(stack.top, 0);
}

TEST(ScriptParserCallStack, DepthAndNamesAreBounded) {
    SCallStack stack = {};
    for (int i = 0; i < kCallStackDepth; ++i) {
        ASSERT_EQ(CScriptParser::PushCall(stack, i, "s.txt"), 1);
    }
    // A full stack refuses the call and keeps its entries: the pop below gives the last position
    // pushed, not 999.
    EXPECT_EQ(CScriptParser::PushCall(stack, 999, "deep.txt"), 0);
    EXPECT_EQ(stack.top, kCallStackDepth);
    char name[32];
    EXPECT_EQ(CScriptParser::PopCall(stack, name, sizeof name), kCallStackDepth - 1);

    const std::string long_name = Repeat("\x82\xA0", 20);
    // The pop above has freed one entry, so this push fits.
    CScriptParser::PushCall(stack, 7, long_name.c_str());
    char small[8];
    EXPECT_EQ(CScriptParser::PopCall(stack, small, sizeof small), 7);
    // Of the 40-byte name, seven bytes fit into the small buffer, which makes three whole
    // characters.
    EXPECT_EQ(std::string(small), Repeat("\x82\xA0", 3));

    // A top out of range, as a damaged save file could give, touches nothing outside.
    stack.top = 5000;
    EXPECT_EQ(CScriptParser::PushCall(stack, 1, "x"), 0);
    stack.position[kCallStackDepth - 1] = 42;
    // A top beyond the array is treated as a full stack, so the pop reads the last entry and
    // leaves the top one below the depth.
    EXPECT_EQ(CScriptParser::PopCall(stack, name, sizeof name), 42);
    EXPECT_EQ(stack.top, kCallStackDepth - 1);
    stack.top = -7;
    // A negative top counts as empty and is set back to 0.
    EXPECT_EQ(CScriptParser::PopCall(stack, name, sizeof name), -1);
    EXPECT_EQ(stack.top, 0);
}

TEST(ScriptParserCallStack, ClearEmptiesEveryEntry) {
    SScriptState state;
    CScriptParser::PushCall(state.call_stack, 3, "a.txt");
    CScriptParser::ClearCallStack(state);
    EXPECT_EQ(state.call_stack.top, 0);
    // Resetting the top alone would leave the old position 3 and its name in the entry, so the
    // contents are checked too.
    EXPECT_EQ(state.call_stack.position[0], 0);
    EXPECT_EQ(state.call_stack.name[0][0], '\0');
}

}  // namespace
