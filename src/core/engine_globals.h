// Process-wide values of the engine, set once at start-up and read everywhere.
#pragma once

#include <cstdint>
#include <string>

struct EngineGlobals {
    uintptr_t instance = 0;
    uintptr_t previous_instance = 0;
    std::string command_line;
    int show_command = 0;
    int icon_resource = 0;
    std::string title;       // Shift-JIS, at most 256 bytes
    std::string class_name;  // at most 256 bytes
    std::string work_dir;    // ends with "\"
};

EngineGlobals& GetEngineGlobals();

// Stores the entry values and loads the icon number and the title and class strings from
// the program's string table.
void InitGlobals(uintptr_t instance, uintptr_t previous_instance, const std::string& command_line,
                 int show_command, int icon_resource, int title_string, int class_string);

// The program's string table: the text of string resource `id`, "" when there is none.
std::string LoadStringResource(int id);
