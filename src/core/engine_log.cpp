/*
 * Formats diagnostic messages and keeps the latest under a mutex, in one log object built on first
 * use.
 */
#include "core/engine_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

int CEngineLog::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // real formatting. A negative length, meaning a formatting error, passes on an empty message.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size(), format, args);
    }
    va_end(args);
    return Write(text.data());
}

int CEngineLog::Write(const char* message) {
    std::lock_guard<std::mutex> hold(mutex_);
    last_message_ = message;
    return 0;
}

std::string CEngineLog::GetLastMessage() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return last_message_;
}

CEngineLog& GetEngineLog() {
    static CEngineLog log;
    return log;
}
