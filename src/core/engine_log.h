// The engine's diagnostic sink: keeps the last message it was given and writes nothing.
// The window thread and the sound timer thread both reach it, so the message is guarded.
#pragma once

#include <mutex>
#include <string>

class CEngineLog {
  public:
    virtual ~CEngineLog() = default;

    // Formats the message as printf does and passes it to Write. Returns 0.
    virtual int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Keeps the message as the last one. Returns 0.
    virtual int Write(const char* message);
    virtual std::string GetLastMessage() const;

  private:
    mutable std::mutex mutex_;
    std::string last_message_;
};

// The process-wide engine log.
CEngineLog& GetEngineLog();
