// The flow, variable, window and text commands run through the command executor, in small
// games played on the manual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/random.h"
#include "game_fixture.h"
#include "script/message_text.h"

namespace {

using testing_support::GameScenario;

// The ranges matter to the tests: x is narrow to show clamping, while v spans the whole int range
// so that only overflow handling limits it. The name s is declared both as a string and as a
// number, and "nothing" is left undeclared on purpose.
constexpr char kVariables[] =
    "type,name,value,min,max\r\n"
    "NUM,g_scene_mode,0,0,1\r\n"
    "NUM,x,0,0,10\r\n"
    "NUM,v,0,-2147483648,2147483647\r\n"
    "NUM,three,3,0,10\r\n"
    "NUM,a,0,0,9\r\n"
    "NUM,b,0,0,9\r\n"
    "NUM,c,0,0,9\r\n"
    "STR,s,,,\r\n"
    "STR,t,abc,,\r\n"
    "NUM,s,5,0,9\r\n";

// Fixture that starts a small script and then feeds single tags straight to the executor, reading
// the effect back from the variables and windows.
class CommandTest : public GameScenario {
  protected:
    // The variable table has to be in the archive before the game starts. The one frame brings the
    // script to its first key wait, where it stands still while a test runs its own tags. Files a
    // test needs besides must be added before this call.
    void Play(const std::string& script) {
        AddFile(core::kDataArchive, "variable.csv", kVariables);
        StartGame(script);
        Frame();
    }
    int32_t Value(const char* name) { return app_.GetVariableManager().GetValue(name); }
    std::string Text(const char* name) {
        // Room for the longest string a variable holds, 255 bytes, and its terminator.
        char out[256];
        app_.GetVariableManager().GetString(name, out, sizeof out);
        return out;
    }
    void Run(const std::string& tag) { game_->ExecCommand(tag.c_str()); }
    const SMessageWindow& Window(int n) { return game_->GetWindow(n); }
    std::string PageText(int n) {
        std::string text;
        const SMessageLayout& page = Window(n).layout;
        // Joins the cells in page order. Ruby is kept apart from the cells, so it does not appear
        // in the result.
        for (int i = 0; i < page.cell_count; ++i) {
            text += page.cells[i].text;
        }
        return text;
    }
};

TEST_F(CommandTest, ArithmeticIsClampedAndNeverOverflows) {
    Play("<KW>");
    struct Case {
        std::string tags;
        const char* variable;
        int32_t expected;
    };
    // Results beyond the int range stop at its ends: 2000000000 times 3 gives 2147483647. Division
    // rounds toward zero and the remainder takes the sign of the dividend, so -7 gives -3 and -1.
    // Dividing by zero leaves the variable as it was, and an undeclared name reads as 0 even after
    // Mov. Values carry over between cases, so a case that depends on a starting value sets it
    // first.
    const Case cases[] = {
        {"<Mov x,9><Add x,5>", "x", 10},  // clamped to the declared maximum
        {"<Mov x,9><Sub x,20>", "x", 0},
        {"<Mov x,5><Mul x,three>", "x", 0},  // a variable's name reads as 0 here
        {"<Mov x,5><Mul x,2>", "x", 10},
        {"<Mov v,-7><Div v,2>", "v", -3},
        {"<Mov v,-7><Mod v,2>", "v", -1},
        {"<Mov v,7><Mod v,-2>", "v", 1},
        {"<Mov v,4><Div v,0><Mod v,0>", "v", 4},
        {"<Mov v,three><Add v,three>", "v", 6},
        {"<Mov v,2147483647><Add v,1>", "v", 2147483647},
        {"<Mov v,-2147483648><Sub v,1>", "v", -2147483647 - 1},
        {"<Mov v,-2147483648><Div v,-1>", "v", 2147483647},
        {"<Mov v,-2147483648><Mod v,-1>", "v", 0},
        {"<Mov v,2000000000><Mul v,3>", "v", 2147483647},
        {"<Mov v,2147483647><Inc v>", "v", 2147483647},
        {"<Mov v,1><Inc v><Inc v><Dec v>", "v", 2},
        {"<Rnd v,7,7>", "v", 7},  // no range: the low end
        {"<Mov nothing,3><Add nothing,1>", "nothing", 0},
    };
    for (const Case& c : cases) {
        // Cuts the string after each '>': "<Mov x,9><Add x,5>" runs characters 0 to 8, then the
        // rest from 9. Every case must end in '>', or this loop would never finish.
        for (size_t at = 0; at < c.tags.size();) {
            const size_t end = c.tags.find('>', at) + 1;
            Run(c.tags.substr(at, end - at));
            at = end;
        }
        EXPECT_EQ(Value(c.variable), c.expected) << c.tags;
    }
}

TEST_F(CommandTest, RandomDrawsStayInTheirRange) {
    Play("<KW>");
    // A fixed seed makes the draws the same in every run, so the sets of values below cannot
    // differ by chance.
    core::SeedRandom(12345);
    std::set<int32_t> upward;
    std::set<int32_t> downward;
    for (int i = 0; i < 200; ++i) {
        Run("<Rnd v,3,5>");
        upward.insert(Value("v"));
        Run("<Rnd v,5,2>");  // from low to 2 x low - high - 1
        downward.insert(Value("v"));
    }
    // The high end is never drawn, so 3,5 gives 3 or 4. With the ends reversed, 5,2 still counts
    // upward from the first number over a span of three: 5, 6 and 7.
    EXPECT_EQ(upward, (std::set<int32_t>{3, 4}));
    EXPECT_EQ(downward, (std::set<int32_t>{5, 6, 7}));
}

TEST_F(CommandTest, StringFormsOfMovAndAdd) {
    Play("<KW>");
    Run("<Mov s,t>");  // "s" names a string and a number: the string is meant
    EXPECT_EQ(Text("s"), "abc");
    EXPECT_EQ(Value("s"), 5);
    // The name of a numeric variable appends its value as digits, whereas xyz and 名前 below name no
    // variable and are taken as they stand.
    Run("<Add s,three>");
    EXPECT_EQ(Text("s"), "abc3");
    Run("<Add s,xyz>");
    EXPECT_EQ(Text("s"), "abc3xyz");
    Run("<Mov s,名前>");
    EXPECT_EQ(Text("s"), "名前");
    // Results beyond 255 bytes are cut where a character ends.
    for (int i = 0; i < 20; ++i) {
        // The expected size fits characters of two bytes: 名前 makes 4 bytes and each round adds 20,
        // giving 244 after twelve. The thirteenth would reach 264 and is cut to 254, as 255 would
        // split a character.
        Run("<Add s,あいうえおかきくけこ>");
    }
    EXPECT_EQ(Text("s").size(), 254u);
}

TEST_F(CommandTest, ConditionalJumps) {
    Play("[top]<KW>[yes]<KW>[there]<KW>");
    struct Case {
        int a, b, c;
        std::string tag;
        bool jumps;
    };
    // Conditions combine from the left: with only c==3 true, "a==1,&,b==2,|,c==3" is (false and
    // false) or true, so it jumps. Spaces and parentheses are tolerated, either side may be a
    // variable, and a tag with no usable condition does not jump. Three leading parts name the
    // script file first.
    const Case cases[] = {
        {1, 2, 0, "<If yes,a==1,&,b==2>", true},
        {1, 3, 0, "<If yes,a==1,&,b==2>", false},
        {1, 3, 0, "<If yes,a==1,|,b==2>", true},
        {0, 2, 0, "<If yes,a==1,|,b==2>", true},
        {0, 0, 3, "<If yes,a==1,&,b==2,|,c==3>", true},
        {1, 0, 0, "<If yes,a==1,&,b==2,|,c==3>", false},
        {4, 0, 0, "<If yes, a = 4 >", true},
        {4, 0, 0, "<If yes,(a<=4)>", true},
        {4, 0, 0, "<If yes,a!=4>", false},
        {4, 0, 0, "<If yes,a!4>", false},
        {4, 0, 0, "<If yes,a=<4>", true},  // an operator beginning "=" compares for equality
        {4, 0, 0, "<If yes,a===4>", false},
        {4, 0, 0, "<If yes,a>", false},  // no operator
        {4, 0, 0, "<If yes>", false},
        {2, 0, 0, "<If yes,a<3>", true},
        {2, 0, 0, "<If yes,b<a>", true},
        {2, 0, 0, "<If yes,a==1,b==0>", false},  // no connector: the second is read as one
        {2, 0, 0, "<If main.txt,there,a==2>", true},
        {2, 0, 0, "<If MAIN.TXT,there,a==3>", false},
    };
    for (const Case& c : cases) {
        // Every case starts from the same label, since an earlier one may have jumped. The
        // variables are set before the position is noted, so a later change can come only from the
        // If.
        game_->JumpToLabel("top");
        Run("<Mov a," + std::to_string(c.a) + ">");
        Run("<Mov b," + std::to_string(c.b) + ">");
        Run("<Mov c," + std::to_string(c.c) + ">");
        const int before = game_->GetReadPosition();
        Run(c.tag);
        EXPECT_EQ(game_->GetReadPosition() != before, c.jumps) << c.tag;
    }
    // The table checks only whether the position moved; this checks that the form with a file name
    // lands right behind its label.
    game_->JumpToLabel("top");
    Run("<If main.txt,there,a==2>");
    EXPECT_EQ(game_->GetReadPosition(), PositionAfter("[there]"));
}

TEST_F(CommandTest, WindowStyleCommands) {
    Play("<KW>");
    // Stays bound to window 0 for the whole test, which lets the end of the test check that a
    // command for window 2 leaves this one alone.
    const SWindowStyle& style = Window(0).style;
    Run("<WinDefFontColor 10,20,30>");
    Run("<WinFontColor 300,-,255>");
    EXPECT_EQ(style.colour[0], 44);  // the low 8 bits
    EXPECT_EQ(style.colour[1], 20);  // "-" keeps the value
    EXPECT_EQ(style.colour[2], 255);
    // A closing tag goes back to the window's default, not to the value before the opening tag.
    // The same holds for the font size below, which returns to 26.
    Run("</WinFontColor>");
    EXPECT_EQ(style.colour[0], 10);
    EXPECT_EQ(style.colour[2], 30);
    Run("<WinDefFontSize 26>");
    Run("<WinFontSize 12>");
    EXPECT_EQ(style.size, 12);
    EXPECT_EQ(style.size_copy, 12);
    EXPECT_EQ(style.default_size, 26);
    Run("</WinFontSize>");
    EXPECT_EQ(style.size, 26);
    Run("<WinPos 100,->");
    Run("<WinPos -,500>");
    EXPECT_EQ(Window(0).x, 100);
    EXPECT_EQ(Window(0).y, 500);
    Run("<WinMsgHome 30,20>");
    EXPECT_EQ(style.text_offset_x, 30);
    // The offset must reach the message text object as well as the window's style.
    EXPECT_EQ(app_.GetMessageText().GetTextOffsetX(), 30);
    Run("<WinMsgLength ON>");
    EXPECT_EQ(style.vertical, 1);
    EXPECT_EQ(Window(0).layout.vertical, 1);
    Run("<WinAlign 中>");
    EXPECT_EQ(style.alignment, 1);
    Run("<WinAlign middle>");
    EXPECT_EQ(style.alignment, 1);
    Run("<WinAlign 右>");
    EXPECT_EQ(style.alignment, 2);

    Run("<WinFrame ON,ON>");
    EXPECT_EQ(style.hidden, 0);
    EXPECT_EQ(style.fade, 255);
    // While skipping, a frame shown with fading gets a fade of 0 instead of 255. The setting is
    // put back afterwards so that it does not affect the commands that follow.
    game_->GetSettings()[SGameSettings::kSkip] = 1;
    Run("<WinFrame ON,ON>");
    EXPECT_EQ(style.fade, 0);
    game_->GetSettings()[SGameSettings::kSkip] = 0;
    Run("<WinFrame OFF>");
    EXPECT_EQ(style.hidden, 1);

    // An invalid window number is ignored and reported as an ordinary finished command. Only a
    // real switch returns kScriptStyleChanged, which tells the caller that another window's style
    // now applies.
    EXPECT_EQ(game_->ExecCommand("<WinCurrent 3>"), kScriptDone);  // no such window
    EXPECT_EQ(game_->GetCurrentWindow(), 0);
    EXPECT_EQ(game_->ExecCommand("<WinCurrent -1>"), kScriptDone);
    EXPECT_EQ(game_->ExecCommand("<WinCurrent 2>"), kScriptStyleChanged);
    EXPECT_EQ(game_->GetCurrentWindow(), 2);
    Run("<WinFontSize 40>");
    EXPECT_EQ(Window(2).style.size, 40);
    EXPECT_EQ(style.size, 26);
}

// Positions, offsets, sizes and scales from the script near the ends of the int range: the
// commands keep them in a range where the layout and the drawing cannot overflow (the
// sanitizer build aborts on a signed overflow), and the page still lays out and draws.
TEST_F(CommandTest, ExtremeWindowNumbersNeverOverflow) {
    Play("<KW>");
    // The two outer values are the ends of the int range. The 1100000000 pair fits by itself but
    // overflows as soon as two are added, which catches code that checks only the single number.
    const char* const extremes[] = {"2147483647", "-2147483648", "1100000000", "-1100000000"};
    for (const char* a : extremes) {
        for (const char* b : extremes) {
            Run(std::string("<WinPos ") + a + "," + b + ">");
            Run(std::string("<WinMsgHome ") + a + "," + b + ">");
            Run(std::string("<WinFontSize ") + a + ">");
            Run(std::string("<Face face.png,") + b + ">");
            Run("<WinString t>");
            Run("<WinRubi 漢字,かんじ>");
            Run("<KW>");
            Frame(2);
            // Empties the page so that each of the sixteen pairs is laid out from its first cell
            // again.
            Run("<WinClear>");
        }
    }
    // Repeats the largest size with vertical text and the third alignment, which the loop does not
    // reach. The text must still be complete on the page.
    Run("<WinFontSize 2147483647>");
    Run("<WinMsgLength ON>");
    Run("<WinAlign 右>");
    Run("<WinString t>");
    Run("<KW>");
    Frame(2);
    EXPECT_EQ(PageText(0), "abc");
}

TEST_F(CommandTest, ComputedTextRubyAndIcons) {
    AddFile(core::kDataArchive, "iconlist.csv", "no,name,file\r\n0,heart,missing.png\r\n");
    Play("<KW>");
    Run("<Mov v,-1234567>");
    Run("<WinNumber v,Half,Comma>");
    EXPECT_EQ(PageText(0), "-1,234,567");
    Run("<WinClear>");
    Run("<WinNumber v,Full>");
    EXPECT_EQ(PageText(0), "－１２３４５６７");
    Run("<WinClear>");
    // A string variable is refused here and an undeclared one adds nothing below, so only "abc"
    // and "3" arrive, taking cells 0 to 3.
    Run("<WinNumber t>");  // not a numeric variable
    Run("<WinString t>");
    Run("<WinString nothing>");
    Run("<WinString three>");
    EXPECT_EQ(PageText(0), "abc3");
    Run("<WinRubi 漢字,かんじ>");
    // A reference to the live page, so the icons added further down appear in it too. The two
    // characters under the ruby follow the four cells already there, hence 4 and 5.
    const SMessageLayout& page = Window(0).layout;
    ASSERT_EQ(page.ruby_count, 1);
    EXPECT_EQ(page.ruby[0].first_cell, 4);
    EXPECT_EQ(page.ruby[0].last_cell, 5);
    EXPECT_STREQ(page.ruby[0].text, "かんじ");
    Run("<WinEmo heart>");
    // An unknown icon still takes up a cell, with -1 as its icon, so the text after it keeps its
    // place.
    Run("<WinEmo nothing>");
    EXPECT_EQ(page.cells[6].kind, 4);
    EXPECT_EQ(page.cells[6].icon, 0);
    EXPECT_EQ(page.cells[7].icon, -1);
    // Four half-width characters of 11 and two full-width ones of 22 come before the icon, which
    // puts it at 88.
    EXPECT_EQ(page.cells[6].x, 4 * 11 + 2 * 22);
}

TEST_F(CommandTest, ClearingAnotherWindowAndTheFace) {
    Play("<KW>");
    Run("<WinCurrent 1>");
    game_->ExecCommand("<WinString t>");
    Run("<WinCurrent 0>");
    game_->ExecCommand("<WinString t>");
    // The number picks the window to clear without making it current; without a number the current
    // window is cleared.
    Run("<WinClear 1>");
    EXPECT_EQ(Window(1).layout.cell_count, 0);
    EXPECT_EQ(Window(0).layout.cell_count, 3);
    Run("<WinClear 7>");  // no such window
    EXPECT_EQ(Window(0).layout.cell_count, 3);
    Run("<WinClear>");
    EXPECT_EQ(Window(0).layout.cell_count, 0);

    Run("<Face face.png>");
    // The scale when the tag gives none. A tag without a file name takes the face away.
    EXPECT_EQ(game_->GetFaceScale(), 50);
    EXPECT_STREQ(game_->GetFaceName(), "face.png");
    Run("<Face face.png,80>");
    EXPECT_EQ(game_->GetFaceScale(), 80);
    Run("<Face>");
    EXPECT_STREQ(game_->GetFaceName(), "");
}

TEST_F(CommandTest, ATimedWaitOfZeroOrLessGoesOnInTheNextFrame) {
    // Each page stops on a duration of 0 or less, given as a number or through a variable.
    Play("a<TW 0>b<TW -1>c<TW -2147483648>d<Mov v,-500><TW v>e<KW>end");
    // Play() has already run the first page, so "b" is next before the loop runs a frame. Each
    // frame then passes exactly one wait, and none may be left running: a negative duration taken
    // as unsigned would hold the game for a very long time.
    for (const char* next : {"b", "c", "d", "e", "end"}) {
        EXPECT_EQ(Upcoming(static_cast<int>(std::strlen(next))), next);
        EXPECT_EQ(game_->IsTimedWaitRunning(), 0) << next;
        Frame();
    }
    EXPECT_EQ(Upcoming(3), "end");  // the key wait holds
}

TEST_F(CommandTest, SpeakerLinesNameTheSpeakerAndTextGoesToTheCurrentWindow) {
    Play("【葵】\r\nこんにちは。<KW><WinCurrent 1>続き<KW>");
    // The name is stored without its brackets, and the line that carries it adds nothing to the
    // message.
    EXPECT_STREQ(Window(0).layout.speaker_name, "葵");
    EXPECT_EQ(PageText(0), "こんにちは。");
    game_->GetSettings()[SGameSettings::kTextSpeed] = 9;
    Frame();
    // The click releases the key wait, after which the script itself switches to window 1. The
    // first window keeps its text, since switching does not clear it.
    Click();
    Frame(2);
    EXPECT_EQ(game_->GetCurrentWindow(), 1);
    EXPECT_EQ(PageText(1), "続き");
    EXPECT_EQ(PageText(0), "こんにちは。");
}

}  // namespace
