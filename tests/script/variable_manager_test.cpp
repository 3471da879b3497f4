/*
 * Loads one script variable table and checks how its records are declared, looked up, assigned and
 * restored, and how script text turns into numbers. The fixture reloads the table before each of
 * its tests, so a test may change records without affecting the next. A table line becomes a
 * numeric or a string record whose handle is the line number, while its index counts within its
 * own kind. Adding or moving a table line therefore shifts the handles, indices and counts
 * expected further down.
 */
#include "script/variable_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/game_app.h"
#include "script/number_argument.h"

namespace {

// The unit may be a two-byte character, so count is in units, not bytes; a count of 0 or less
// gives an empty string.
std::string Repeat(const std::string& unit, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += unit;
    }
    return s;
}

// Has to stay above kTable, whose initializer reads it: objects in one source file are initialized
// in the order of their definitions.
const std::string kLongName = "abcdefghijklmnopqrstuvwxyz0123456789";  // 36 bytes

// Lines are numbered from 0 after the header; numeric and string lines share the numbers.
const std::string kTable =
    "type,name,value,min,max\r\n"
    "NUM,score,5,0,10\r\n"           // 0
    "STR,DATE,\x82\xA0\x82\xA2\r\n"  // 1
    "NUM,zero,3,0,0\r\n"             // 2
    "NUM,Score,7,0,100\r\n"          // 3: same name, the first one wins
    "str,lower,text\r\n"             // 4: "STR" in any case
    "STRX,strx,9,0,99\r\n"           // 5: numeric
    "NUM,1,42,0,100\r\n"             // 6: a name that shadows a number
    "NUM,inverted,0,10,5\r\n"        // 7: minimum above maximum
    "NUM,high,50,0,10\r\n"           // 8: the initial value is not clamped
    "NUM,bare\r\n"                   // 9: fields 2 to 4 missing, not taken from line 8
    ",untyped,1,0,5\r\n"             // 10: no type is numeric
    "NUM,big,99999999999,-99999999999,99999999999\r\n"  // 11
    "STR,long," +
    Repeat("x", 3) + Repeat("\x82\xA0", 200) +
    "\r\n"  // 12
    "NUM," +
    kLongName +
    ",1,0,9\r\n"           // 13
    "NUM,G_global,1,0,1";  // 14: no line end after the last line

class VariableManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The length is passed explicitly, and a failed assertion here keeps the test body from
        // running on a half-loaded table.
        ASSERT_EQ(variables_.LoadText(kTable.data(), static_cast<int>(kTable.size())), 1);
    }
    // Declared before variables_, which is constructed with a reference to it; members are
    // destroyed in reverse order, so the application outlives the manager.
    CGameApp app_;
    CVariableManager variables_{app_};
};

TEST_F(VariableManagerTest, DeclaresEveryLineInOrder) {
    // The 15 table lines split into 12 numeric and 3 string records.
    ASSERT_EQ(variables_.GetNumericCount(), 12);
    ASSERT_EQ(variables_.GetStringCount(), 3);
    struct Case {
        int index;
        int handle;
        const char* name;
        int value, minimum, maximum;
    };
    const Case numbers[] = {
        {0, 0, "score", 5, 0, 10},
        {1, 2, "zero", 3, 0, 0},
        {2, 3, "Score", 7, 0, 100},
        {3, 5, "strx", 9, 0, 99},
        {4, 6, "1", 42, 0, 100},
        {5, 7, "inverted", 0, 10, 5},
        {6, 8, "high", 50, 0, 10},
        {7, 9, "bare", 0, 0, 0},
        {8, 10, "untyped", 1, 0, 5},
        {9, 11, "big", INT_MAX, INT_MIN, INT_MAX},
        {10, 13, "abcdefghijklmnopqrstuvwxyz012345", 1, 0, 9},
        {11, 14, "G_global", 1, 0, 1},
    };
    for (const Case& c : numbers) {
        const SNumericVariable* v = variables_.GetNumericAt(c.index);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->handle, c.handle) << c.name;
        // The 36-byte name is cut to 32 bytes, and a name that fills its field need not end in a
        // zero. The bound keeps the read inside the field.
        EXPECT_EQ(std::string(v->name, strnlen(v->name, kVariableNameSize)), c.name);
        EXPECT_EQ(v->value, c.value) << c.name;
        EXPECT_EQ(v->minimum, c.minimum) << c.name;
        EXPECT_EQ(v->maximum, c.maximum) << c.name;
    }
    EXPECT_EQ(variables_.GetStringAt(0)->handle, 1);
    EXPECT_EQ(variables_.GetStringAt(1)->handle, 4);
    EXPECT_EQ(variables_.GetStringAt(2)->handle, 12);
    // With 12 numeric records the last valid index is 11; an index past the end or below zero
    // gives null.
    EXPECT_EQ(variables_.GetNumericAt(12), nullptr);
    EXPECT_EQ(variables_.GetNumericAt(-1), nullptr);
    EXPECT_EQ(variables_.GetStringAt(3), nullptr);
}

TEST_F(VariableManagerTest, AssignmentsAreClamped) {
    struct Case {
        const char* name;
        int32_t assigned;
        int32_t stored;
    };
    // "zero" shows that a 0 to 0 range is a real limit, not a sign for "unlimited". For "inverted"
    // (10 to 5) the maximum is tested first and the minimum applies only if that test fails: 7 is
    // above 5 and becomes 5, while 3 is not above 5 but is below 10 and becomes 10.
    const Case cases[] = {
        {"score", 10, 10},
        {"score", 11, 10},
        {"score", -1, 0},
        {"score", 4, 4},
        {"zero", 7, 0},
        {"zero", -3, 0},
        {"inverted", 3, 10},
        {"inverted", 7, 5},
        {"inverted", 20, 5},
        {"big", INT_MIN, INT_MIN},
        {"big", INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        // An assignment that had to be clamped still answers 1; the stored value is read back
        // separately.
        EXPECT_EQ(variables_.SetValue(c.name, c.assigned, 1), 1) << c.name;
        EXPECT_EQ(variables_.GetValue(c.name), c.stored) << c.name << " := " << c.assigned;
    }
}

TEST_F(VariableManagerTest, NamesIgnoreCaseAndTheFirstDeclarationWins) {
    EXPECT_EQ(variables_.GetValue("SCORE"), 5);
    variables_.SetValue("sCoRe", 8, 0);
    // Index 0 took the assignment and index 2, "Score", kept its 7: the later duplicate stays in
    // the table but a lookup by name does not reach it.
    EXPECT_EQ(variables_.GetNumericAt(0)->value, 8);
    EXPECT_EQ(variables_.GetNumericAt(2)->value, 7);
    // Only the first 32 bytes of a long name count, in the table and in a script.
    EXPECT_EQ(variables_.GetValue(kLongName.substr(0, 32).c_str()), 1);
    EXPECT_EQ(variables_.GetValue((kLongName.substr(0, 32) + "zz").c_str()), 1);
    // One byte short of the stored 32 is no match, so names are compared whole and not as
    // prefixes.
    EXPECT_EQ(variables_.GetValue(kLongName.substr(0, 31).c_str()), 0);
    // Undeclared names read 0 and take no assignment.
    EXPECT_EQ(variables_.GetValue("missing"), 0);
    EXPECT_EQ(variables_.SetValue("missing", 3, 0), 0);
    // The two kinds are searched separately: a name declared as a string is not found as a number,
    // nor the reverse.
    EXPECT_EQ(variables_.FindNumeric("DATE"), nullptr);
    EXPECT_EQ(variables_.FindString("score"), nullptr);
}

TEST_F(VariableManagerTest, StringVariables) {
    char out[16] = "keep";
    // A failed lookup leaves the caller's buffer as it was.
    EXPECT_EQ(variables_.GetString("missing", out, sizeof out), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(variables_.GetString("date", out, sizeof out), 1);
    EXPECT_STREQ(out, "\x82\xA0\x82\xA2");
    EXPECT_EQ(variables_.GetString("LOWER", out, sizeof out), 1);
    EXPECT_STREQ(out, "text");

    // Values keep at most 255 bytes, cut between characters.
    const SStringVariable* record = variables_.FindString("long");
    ASSERT_NE(record, nullptr);
    // The source value is 3 + 200 * 2 = 403 bytes; three single bytes and 126 pairs make exactly
    // 255.
    EXPECT_EQ(std::string(record->value), "xxx" + Repeat("\x82\xA0", 126));
    EXPECT_EQ(variables_.SetString("DATE", Repeat("y", 400).c_str(), 1), 1);
    EXPECT_EQ(std::string(variables_.FindString("DATE")->value), Repeat("y", 255));
    EXPECT_EQ(variables_.SetString("DATE", "a", 1), 1);
    // A string comparison would stop at the first zero; comparing four bytes shows that the old
    // run of "y" after it was cleared too.
    EXPECT_EQ(std::memcmp(variables_.FindString("DATE")->value, "a\0\0\0", 4), 0);

    // A small output buffer gets whole characters only.
    char small[6];
    // Six bytes hold "xxx", one two-byte character and the terminating zero; the shortened copy
    // still counts as success.
    EXPECT_EQ(variables_.GetString("long", small, sizeof small), 1);
    EXPECT_STREQ(small, "xxx\x82\xA0");
    EXPECT_EQ(variables_.SetString("missing", "x", 1), 0);
}

TEST_F(VariableManagerTest, RestoreOverwritesWholeRecordsWithoutClamping) {
    // Zeroed first, so the five name bytes copied without a terminator are followed by zeros.
    SNumericVariable saved = {};
    saved.handle = 77;
    std::memcpy(saved.name, "SCORE", 5);
    saved.value = 500;
    saved.minimum = -1;
    saved.maximum = 1000;
    // The lookup uses the name argument. 500 lies outside the 0 to 10 declared for "score", yet it
    // is kept, because handle and limits are replaced together with the value.
    EXPECT_EQ(variables_.RestoreNumeric("score", saved, 1), 1);
    const SNumericVariable* record = variables_.FindNumeric("score");
    EXPECT_EQ(record->handle, 77);
    EXPECT_EQ(record->value, 500);
    EXPECT_EQ(record->maximum, 1000);
    EXPECT_EQ(variables_.RestoreNumeric("missing", saved, 1), 0);

    // A saved string whose value lost its terminating zero is read no further than its field.
    SStringVariable text = {};
    std::memcpy(text.name, "DATE", 4);
    std::memset(text.value, 'z', kStringValueSize);
    EXPECT_EQ(variables_.RestoreString("date", text, 1), 1);
    // Larger than the 256-byte field plus a terminator, so the field and not this buffer sets the
    // length of the result.
    char out[300];
    EXPECT_EQ(variables_.GetString("date", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), Repeat("z", 256));
}

TEST(VariableManager, EmptyTablesFindNothing) {
    CGameApp app;
    CVariableManager variables(app);
    EXPECT_EQ(variables.GetValue("x"), 0);
    EXPECT_EQ(variables.SetValue("x", 1, 0), 0);
    const std::string header_only = "type,name,value,min,max\r\n";
    EXPECT_EQ(variables.LoadText(header_only.data(), static_cast<int>(header_only.size())), 1);
    EXPECT_EQ(variables.GetNumericCount(), 0);
    EXPECT_EQ(variables.GetStringCount(), 0);
    // A negative count gives no records of that kind and does not fail the call; the two numeric
    // records start at zero.
    EXPECT_EQ(variables.Allocate(2, -1), 1);
    EXPECT_EQ(variables.GetNumericCount(), 2);
    EXPECT_EQ(variables.GetStringAt(0), nullptr);
    EXPECT_EQ(variables.GetNumericAt(1)->value, 0);
}

TEST_F(VariableManagerTest, NumberArguments) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // A variable of that name is tried before the text is read as a number, hence "1" gives 42
    // while "5" gives 5. Parsing skips leading white space, takes a sign only directly before a
    // digit, stops at the first other character and holds at the 32-bit limits; text without
    // digits gives 0.
    const Case cases[] = {
        {"5", 5},
        {"word", 0},
        {"-3a", -3},
        {"  +7", 7},
        {"\t\r\n12", 12},
        {"", 0},
        {"- 3", 0},
        {"1", 42},  // the variable named "1"
        {"SCORE", 5},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
        {"99999999999999999999", INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script::ResolveNumber(variables_, c.text), c.value) << "\"" << c.text << "\"";
    }
}

}  // namespace
