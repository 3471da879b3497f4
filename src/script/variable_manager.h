// The script variables: named integers clamped to their own limits on every assignment and
// named strings, all declared by the data table "variable.csv". Names beginning "G_" are
// global (kept in the system file); the others belong to a save file.
#pragma once

#include <cstdint>
#include <memory>

constexpr int kVariableNameSize = 32;
constexpr int kStringValueSize = 256;  // at most 255 bytes of text and a terminating zero

// Stored raw, in this field order, in the system file and in save files.
struct SNumericVariable {
    int32_t handle;                // the line number of its declaration
    char name[kVariableNameSize];  // not terminated when 32 bytes long
    int32_t value;
    int32_t minimum;
    int32_t maximum;
};
static_assert(sizeof(SNumericVariable) == 48);

struct SStringVariable {
    int32_t handle;
    char name[kVariableNameSize];
    char value[kStringValueSize];
};
static_assert(sizeof(SStringVariable) == 292);

#include "script/game_services.h"

namespace script {
class ViewerHooks;
}

// A global variable's name begins "G_" in either case; the system file keeps those, and a
// save file's load passes them over.
bool IsGlobalVariableName(const char* name);

class CVariableManager {
  public:
    // Declarations are read through the application's file loader.
    explicit CVariableManager(script::FileService& files) : files_(files) {}

    // The variable viewer that the declarations and, with notify 1, the changes are told to;
    // none by default.
    void SetViewerHooks(script::ViewerHooks* viewers) { viewers_ = viewers; }

    // Reads the declarations from the data archive (the caller passes "variable.csv"). 0 when
    // the file cannot be read (the loader has logged it); the tables are then empty.
    int Load(const char* name);
    // Declares the variables of a "variable.csv" text already in memory; returns 1.
    int LoadText(const char* text, int size);

    const SNumericVariable* FindNumeric(const char* name) const;
    const SStringVariable* FindString(const char* name) const;
    const SNumericVariable* GetNumericAt(int index) const;
    const SStringVariable* GetStringAt(int index) const;
    int GetNumericCount() const { return numeric_count_; }
    int GetStringCount() const { return string_count_; }

    int32_t GetValue(const char* name) const;
    int SetValue(const char* name, int32_t value, int notify);
    int GetString(const char* name, char* out, int out_size) const;
    int SetString(const char* name, const char* text, int notify);
    int RestoreNumeric(const char* name, const SNumericVariable& record, int notify);
    int RestoreString(const char* name, const SStringVariable& record, int notify);

    int Allocate(int numeric_count, int string_count);
    void Destroy();

  private:
    SNumericVariable* FindNumericRecord(const char* name) const;
    SStringVariable* FindStringRecord(const char* name) const;
    // Tells the viewer a record's value, when asked to and a viewer is set.
    void Notify(int notify, const SNumericVariable& record) const;
    void Notify(int notify, const SStringVariable& record) const;

    script::FileService& files_;
    script::ViewerHooks* viewers_ = nullptr;
    int numeric_count_ = 0;
    int string_count_ = 0;
    std::unique_ptr<SNumericVariable[]> numeric_;
    std::unique_ptr<SStringVariable[]> strings_;
};
