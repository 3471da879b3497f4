// The commands that compute with variables and choose where the script reads next:
// assignment and arithmetic (string and numeric forms), the random draw and the
// conditional jump. Arithmetic is worked out in 64 bits and brought back into the 32-bit
// range before the variable store clamps it to the variable's own limits.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/decimal_reader.h"
#include "core/game_path.h"
#include "core/random.h"
#include "core/sjis_text.h"
#include "script/game_main.h"
#include "script/script_commands.h"
#include "script/variable_manager.h"

namespace {

int32_t ToInt32(int64_t value) {
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < kLow ? kLow : value > kHigh ? kHigh : value);
}

// The text a string assignment takes from its argument: a string variable's value, else a
// numeric variable's decimal value, else the text itself.
std::string StringArgument(const CVariableManager& variables, const char* argument) {
    if (const SStringVariable* text = variables.FindString(argument)) {
        return std::string(text->value, strnlen(text->value, sizeof text->value));
    }
    if (const SNumericVariable* number = variables.FindNumeric(argument)) {
        return std::to_string(number->value);
    }
    return argument;
}

}  // namespace

int CScriptCommands::StoreNumber(CGameMain& game, const char* name, int64_t value) {
    game.variables_.SetValue(name, ToInt32(value), 1);
    return kScriptDone;
}

int CScriptCommands::MovString(CGameMain& game, const SCommandArgs& args) {
    CVariableManager& variables = game.variables_;
    if (variables.FindString(args[0]) == nullptr) {
        return kPassOn;
    }
    variables.SetString(args[0], StringArgument(variables, args[1]).c_str(), 1);
    game.UpdateButtonCaption();
    return kScriptDone;
}

int CScriptCommands::AddString(CGameMain& game, const SCommandArgs& args) {
    CVariableManager& variables = game.variables_;
    const SStringVariable* target = variables.FindString(args[0]);
    if (target == nullptr) {
        return kPassOn;
    }
    // The store cuts a result beyond 255 bytes where a character ends.
    const std::string joined =
        std::string(target->value, strnlen(target->value, sizeof target->value)) +
        StringArgument(variables, args[1]);
    variables.SetString(args[0], joined.c_str(), 1);
    return kScriptDone;
}

int CScriptCommands::Arithmetic(CGameMain& game, const SCommandArgs& args) {
    const int64_t value = game.variables_.GetValue(args[0]);
    const char* name = args.name;
    if (CScriptParser::Equals(name, "Inc")) {
        return StoreNumber(game, args[0], value + 1);
    }
    if (CScriptParser::Equals(name, "Dec")) {
        return StoreNumber(game, args[0], value - 1);
    }
    if (CScriptParser::Equals(name, "Mul")) {
        // A literal only: a variable's name here reads as 0.
        return StoreNumber(game, args[0], value * core::ReadDecimal(args[1]));
    }
    const int64_t n = game.ResolveNumber(args[1]);
    if (CScriptParser::Equals(name, "Mov")) {
        return StoreNumber(game, args[0], n);
    }
    if (CScriptParser::Equals(name, "Add")) {
        return StoreNumber(game, args[0], value + n);
    }
    if (CScriptParser::Equals(name, "Sub")) {
        return StoreNumber(game, args[0], value - n);
    }
    if (n == 0) {
        return kScriptDone;  // division and remainder by zero leave the variable alone
    }
    // Truncating division; the remainder takes the sign of the variable.
    return StoreNumber(game, args[0], CScriptParser::Equals(name, "Div") ? value / n : value % n);
}

int CScriptCommands::Rnd(CGameMain& game, const SCommandArgs& args) {
    const int64_t low = game.ResolveNumber(args[1]);
    const int64_t range = game.ResolveNumber(args[2]) - low;
    // No range to draw from: the low end. The generator's value is never negative, so the
    // remainder is not either, whichever way the range runs.
    const int64_t draw = core::Random();
    return StoreNumber(game, args[0], range == 0 ? low : low + draw % range);
}

namespace {

bool IsOperatorChar(char c) {
    return c == '=' || c == '!' || c == '<' || c == '>';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Appends the character at text[i] of the zero-terminated text and answers its length.
int TakeCharacter(const char* text, int i, std::string& out) {
    const int bytes = core::FieldCharLength(text, i, std::numeric_limits<int>::max());
    out.append(text + i, static_cast<size_t>(bytes));
    return bytes;
}

}  // namespace

int CScriptCommands::IsConditionTrue(const CGameMain& game, const char* condition) {
    std::string left;
    std::string op;
    std::string right;
    int i = 0;
    while (condition[i] != '\0' && !IsOperatorChar(condition[i])) {
        if (condition[i] == '(' || IsBlank(condition[i])) {
            ++i;
        } else {
            i += TakeCharacter(condition, i, left);
        }
    }
    while (IsOperatorChar(condition[i])) {
        op += condition[i++];
    }
    while (condition[i] != '\0') {
        if (condition[i] == ' ' || condition[i] == ')') {
            ++i;
        } else {
            i += TakeCharacter(condition, i, right);
        }
    }
    // No operator, or a run of more than two operator characters, is no condition.
    if (op.empty() || op.size() > 2) {
        return 0;
    }
    const int32_t a = game.ResolveNumber(left.c_str());
    const int32_t b = game.ResolveNumber(right.c_str());
    if (op[0] == '=') {
        return a == b;
    }
    if (op == "!=") {
        return a != b;
    }
    if (op == "<=") {
        return a <= b;
    }
    if (op == ">=") {
        return a >= b;
    }
    if (op == "<") {
        return a < b;
    }
    if (op == ">") {
        return a > b;
    }
    return 0;
}

int CScriptCommands::If(CGameMain& game, const SCommandArgs& args) {
    const bool file_form = core::HasExtension(args[0], "txt") != 0;
    const int start = file_form ? 2 : 1;
    if (args.count < start) {
        return kScriptDone;
    }
    bool alive = true;
    for (int i = start; i <= args.count; i += 2) {
        const char* connector = args[i + 1];
        if (IsConditionTrue(game, args[i]) && alive) {
            if (connector[0] == '|' || connector[0] == '\0') {
                // The group holds: the decision is made.
                if (file_form) {
                    game.JumpTo(args[0], args[1]);
                } else {
                    game.JumpToLabel(args[0]);
                }
                return kScriptDone;
            }
        } else {
            alive = false;
        }
        if (connector[0] == '|') {
            alive = true;
        }
    }
    return kScriptDone;
}
