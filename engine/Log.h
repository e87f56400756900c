#pragma once

#include <exception>
#include <fmt/format.h>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

// The one log of the process: debug, info, warning, error and exception levels, written through
// spdlog to standard error. Debug messages (conditions that are expected where they happen, such
// as bindings for devices this machine does not have) are recorded but not written. A warning or
// an error always means that something is wrong. Messages are formatted with fmt; tests capture
// them with LogCapture.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2, Exception = 3 };

namespace Log {
// Writes one message at a level. Safe from any thread.
void Write(LogLevel level, std::string_view message);

template <class... Args> void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args> void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args> void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args> void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}
// Logs a caught exception with its message.
void Exception(const std::exception& error);
} // namespace Log

// Records every message logged while it lives (nested captures each see all of them).
// Messages still reach standard error unless `silent` is set.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    explicit LogCapture(bool silent = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy of the messages recorded so far, in order.
    std::vector<Entry> Entries() const;
    // True when some message at `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    // Number of messages at `level`.
    int Count(LogLevel level) const;
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view);
    void Record(LogLevel level, std::string_view message);

    bool silent;
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

} // namespace Quellhorn::Engine
