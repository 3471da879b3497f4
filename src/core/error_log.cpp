/*
 * Turns a failure message into one dated line and sends it to a message box, the log file and the
 * window title, as far as Open has set them up. ReportName only builds a longer message and goes
 * through Report.
 */
#include "core/error_log.h"

#include <cstdio>

#include "platform/file_system.h"
#include "platform/local_time.h"
#include "platform/window.h"
#include "platform/window_messages.h"

int CErrorLog::Open(int file_only, platform::Window* window, const char* path) {
    file_only_ = file_only;
    window_ = window;
    path_ = path;
    opened_ = 1;
    return 1;
}

int CErrorLog::Report(const char* message) {
    // Before Open a report only reaches the player through a message box without owner.
    const bool file_only = opened_ && file_only_;
    platform::Window* window = opened_ ? window_ : nullptr;

    const platform::LocalTime now = platform::ProcessLocalTime().Now();
    char prefix[64];
    std::snprintf(prefix, sizeof(prefix), "%04d/%02d/%02d %02d:%02d : ", now.year, now.month,
                  now.day, now.hour, now.minute);
    // The line stays without an ending here because the box and the title show it too; only the
    // file receives CR LF.
    const std::string line = prefix + std::string(message);

    if (!file_only) {
        platform::ShowMessageBox(window, line, "Error", platform::MB_OK);
    }
    // Until Open has run there is no path to append to, so the file is skipped.
    if (opened_) {
        platform::AppendToFile(path_, line + "\r\n");
    }
    if (window != nullptr) {
        window->SetTitle(line);
    }
    return 1;
}

int CErrorLog::ReportName(const char* message, const char* name) {
    return Report((std::string(message) + " [" + name + "]").c_str());
}
