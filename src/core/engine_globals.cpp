/*
 * Holds the single EngineGlobals object, built on the first GetEngineGlobals call, and fills it
 * from the start-up values. InitGlobals overwrites the entry values and looks up both strings by
 * number, but leaves work_dir as it is.
 */
#include "core/engine_globals.h"

namespace {
constexpr size_t kStringResourceMax = 256;
}

EngineGlobals& GetEngineGlobals() {
    static EngineGlobals globals;
    return globals;
}

std::string LoadStringResource(int id) {
    switch (id) {
        case 1:
            return "Kestrelune";
        case 2:
            return "KLV_ADV_SYSTEM_APP_SORVELT_CLASS";
        default:
            return "";
    }
}

void InitGlobals(uintptr_t instance, uintptr_t previous_instance, const std::string& command_line,
                 int show_command, int icon_resource, int title_string, int class_string) {
    EngineGlobals& globals = GetEngineGlobals();
    globals.instance = instance;
    globals.previous_instance = previous_instance;
    globals.command_line = command_line;
    globals.show_command = show_command;
    globals.icon_resource = icon_resource;
    // At most 255 bytes are kept, and an unknown number leaves the string empty.
    globals.title = LoadStringResource(title_string).substr(0, kStringResourceMax - 1);
    globals.class_name = LoadStringResource(class_string).substr(0, kStringResourceMax - 1);
}
