// The game's error log: every failure to find or read a file after start-up becomes one line
// "YYYY/MM/DD hh:mm : message" appended to a text file and shown as the main window's title.
#pragma once

#include <string>

namespace platform {
class Window;
}

class CErrorLog {
  public:
    // Stores where lines go. With file only set no message box is shown.
    int Open(int file_only, platform::Window* window, const char* path);
    // Appends the message as one line; a file that cannot be written is skipped. Returns 1.
    int Report(const char* message);
    // Report of the message followed by " [name]".
    int ReportName(const char* message, const char* name);

    bool IsOpen() const { return opened_ != 0; }
    const std::string& GetPath() const { return path_; }

  private:
    int opened_ = 0;
    int file_only_ = 0;
    platform::Window* window_ = nullptr;
    std::string path_;
};
