/*
 * Turns a CSV text of declarations into two arrays, one of numeric and one of string records, and
 * serves reads and writes by name from them. Load fetches the text and LoadText sizes and fills
 * the arrays; until then each lookup finds nothing. Setters, getters and restores go through the
 * same two linear searches, and a name that is not declared is answered with 0, never added.
 * Record pointers given out point into the arrays, so they end with the next Load, LoadText,
 * Allocate or Destroy.
 */
#include "script/variable_manager.h"

#include <climits>
#include <cstring>
#include <string>

#include "core/archive_slots.h"
#include "core/csv_text.h"
#include "core/decimal_reader.h"
#include "core/sjis_text.h"
#include "script/viewer_hooks.h"

namespace {

// One byte more than the longest line, for the terminating zero.
constexpr int kFieldSize = CCsvText::kMaxLine + 1;

// The declaration lines after the header, each handed to visit with its fields 0 to 4.
// Every line is read fresh: a field that is empty or missing is an empty text, never the
// field of an earlier line.
template <typename Visit>
void ForEachDeclaration(const char* text, int size, Visit visit) {
    char line[kFieldSize];
    char fields[5][kFieldSize];
    int number = 0;
    // number counts the lines after the header from 0, whatever their type, and becomes the
    // record's handle.
    for (int pos = CCsvText::SkipLine(text, size, '\n'); pos < size; ++number) {
        pos += CCsvText::ReadLine(text + pos, size - pos, line, kFieldSize);
        for (int i = 0; i < 5; ++i) {
            std::memset(fields[i], 0, kFieldSize);
            CCsvText::GetField(line, fields[i], kFieldSize, ',', i);
        }
        visit(number, fields);
    }
}

// Both passes of LoadText ask this one test, so the counts of the first match the records filled
// by the second.
bool IsStringType(const char* type) {
    return core::NamesEqual(type, "STR", kFieldSize);
}

// Writes no terminator and clears nothing: the rest of the name is zero only because Allocate
// hands out zeroed records. A name of 32 bytes fills the array, which is why the searches compare
// with a length limit.
void CopyName(char (&name)[kVariableNameSize], const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    std::memcpy(name, text, core::FitOnCharBoundary(text, length, kVariableNameSize));
}

// The length is measured no further than the value can hold, since a CSV field may be much longer.
void CopyValue(char (&value)[kStringValueSize], const char* text) {
    core::CopyText(std::string_view(text, strnlen(text, kStringValueSize)), value,
                   kStringValueSize);
}

}  // namespace

// The old tables go first, so a failed load leaves none of the earlier variables behind.
int CVariableManager::Load(const char* name) {
    Destroy();
    uint8_t* text = nullptr;
    uint32_t size = 0;
    const bool loaded =
        files_.LoadFile(name, core::kDataArchive, &text, &size) && size <= INT32_MAX;
    if (loaded) {
        LoadText(reinterpret_cast<const char*>(text), static_cast<int>(size));
    }
    files_.FreeBuffer(&text);
    return loaded ? 1 : 0;
}

// Passes over the text twice, first to count each kind and then to fill arrays of exactly that
// size. For lines of type STR, INT, STR the handles are 0, 1, 2, while the records land in
// strings_[0], numeric_[0] and strings_[1]. A type other than STR makes a numeric variable.
int CVariableManager::LoadText(const char* text, int size) {
    int numeric = 0;
    int strings = 0;
    ForEachDeclaration(text, size, [&](int, const char(*fields)[kFieldSize]) {
        ++(IsStringType(fields[0]) ? strings : numeric);
    });
    Allocate(numeric, strings);
    if (viewers_ != nullptr) {
        viewers_->ClearRows();
    }
    // The counters start again, now as the next free index of each array.
    numeric = 0;
    strings = 0;
    ForEachDeclaration(text, size, [&](int number, const char(*fields)[kFieldSize]) {
        if (IsStringType(fields[0])) {
            SStringVariable& record = strings_[strings++];
            record.handle = number;
            CopyName(record.name, fields[1]);
            CopyValue(record.value, fields[2]);
            if (viewers_ != nullptr) {
                viewers_->AddRow(number, 0, fields[1], fields[2], 0, 0);
            }
        } else {
            SNumericVariable& record = numeric_[numeric++];
            record.handle = number;
            CopyName(record.name, fields[1]);
            // The starting value is stored as declared; the limits are applied only by SetValue.
            record.value = core::ReadDecimal(fields[2]);
            record.minimum = core::ReadDecimal(fields[3]);
            record.maximum = core::ReadDecimal(fields[4]);
            if (viewers_ != nullptr) {
                viewers_->AddRow(number, 1, fields[1], fields[2], record.minimum, record.maximum);
            }
        }
    });
    return 1;
}

// Searches in declaration order, so of two records with the same name the first answers.
SNumericVariable* CVariableManager::FindNumericRecord(const char* name) const {
    for (int i = 0; i < numeric_count_; ++i) {
        if (core::NamesEqual(numeric_[i].name, name, kVariableNameSize)) {
            return &numeric_[i];
        }
    }
    return nullptr;
}

SStringVariable* CVariableManager::FindStringRecord(const char* name) const {
    for (int i = 0; i < string_count_; ++i) {
        if (core::NamesEqual(strings_[i].name, name, kVariableNameSize)) {
            return &strings_[i];
        }
    }
    return nullptr;
}

const SNumericVariable* CVariableManager::FindNumeric(const char* name) const {
    return FindNumericRecord(name);
}

const SStringVariable* CVariableManager::FindString(const char* name) const {
    return FindStringRecord(name);
}

// Lets a caller walk the table by position, which is not the handle: handles are numbered across
// both kinds.
const SNumericVariable* CVariableManager::GetNumericAt(int index) const {
    return index >= 0 && index < numeric_count_ ? &numeric_[index] : nullptr;
}

const SStringVariable* CVariableManager::GetStringAt(int index) const {
    return index >= 0 && index < string_count_ ? &strings_[index] : nullptr;
}

// An undeclared name also gives 0; a caller that must tell the two apart uses FindNumeric.
int32_t CVariableManager::GetValue(const char* name) const {
    const SNumericVariable* record = FindNumericRecord(name);
    return record ? record->value : 0;
}

// The viewer's row is found by handle, the number AddRow was given. Values of notify other than 1
// keep the change silent.
void CVariableManager::Notify(int notify, const SNumericVariable& record) const {
    if (notify == 1 && viewers_ != nullptr) {
        viewers_->UpdateRow(record.handle, std::to_string(record.value).c_str());
    }
}

void CVariableManager::Notify(int notify, const SStringVariable& record) const {
    if (notify == 1 && viewers_ != nullptr) {
        // The length is bounded because a restored record is copied raw and its value need not
        // hold a zero.
        const std::string value(record.value, strnlen(record.value, kStringValueSize));
        viewers_->UpdateRow(record.handle, value.c_str());
    }
}

// Stores the value within the record's limits: with limits 0 and 100, 150 is kept as 100 and -5 as
// 0.
int CVariableManager::SetValue(const char* name, int32_t value, int notify) {
    SNumericVariable* record = FindNumericRecord(name);
    if (!record) {
        return 0;
    }
    // Both tests look at the value given, so a minimum above the maximum is kept as it was.
    record->value = value;
    if (value < record->minimum) {
        record->value = record->minimum;
    }
    if (value >= record->maximum) {
        record->value = record->maximum;
    }
    // Told after the limits are applied, so the viewer shows what was really stored.
    Notify(notify, *record);
    return 1;
}

// When the name is unknown, out is left untouched, so the caller must look at the result before
// using it.
int CVariableManager::GetString(const char* name, char* out, int out_size) const {
    const SStringVariable* record = FindStringRecord(name);
    if (!record) {
        return 0;
    }
    core::CopyText(std::string_view(record->value, strnlen(record->value, kStringValueSize)), out,
                   out_size);
    return 1;
}

int CVariableManager::SetString(const char* name, const char* text, int notify) {
    SStringVariable* record = FindStringRecord(name);
    if (!record) {
        return 0;
    }
    core::CopyText(text, record->value, kStringValueSize);
    Notify(notify, *record);
    return 1;
}

// Replaces the whole record, handle, name and limits included, and applies no limits to the value.
int CVariableManager::RestoreNumeric(const char* name, const SNumericVariable& record, int notify) {
    SNumericVariable* target = FindNumericRecord(name);
    if (!target) {
        return 0;
    }
    *target = record;
    Notify(notify, *target);
    return 1;
}

int CVariableManager::RestoreString(const char* name, const SStringVariable& record, int notify) {
    SStringVariable* target = FindStringRecord(name);
    if (!target) {
        return 0;
    }
    *target = record;
    Notify(notify, *target);
    return 1;
}

// make_unique zeroes the records, which CopyName depends on. A count of 0 or less leaves that
// array null with a count of 0, so the loops over it do not run.
int CVariableManager::Allocate(int numeric_count, int string_count) {
    Destroy();
    if (numeric_count > 0) {
        numeric_ = std::make_unique<SNumericVariable[]>(numeric_count);
        numeric_count_ = numeric_count;
    }
    if (string_count > 0) {
        strings_ = std::make_unique<SStringVariable[]>(string_count);
        string_count_ = string_count;
    }
    return 1;
}

void CVariableManager::Destroy() {
    numeric_.reset();
    strings_.reset();
    numeric_count_ = 0;
    string_count_ = 0;
}

// An empty name is fine: its terminating zero fails the first test and name[1] is not read.
bool IsGlobalVariableName(const char* name) {
    return (name[0] == 'G' || name[0] == 'g') && name[1] == '_';
}
