/*
 * Hands each message to the live captures first and then, unless one of them is silent, to a
 * coloured standard error logger. Captures enlist in a shared list when built and leave it when
 * destroyed, so each sees just what is written during its life. One mutex guards that list and
 * each capture has another for its own entries; Write takes them in that order.
 */
#include "engine/Log.h"

#include <algorithm>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Quellhorn::Engine {

namespace {

std::mutex captureMutex;
std::vector<LogCapture*> captures;

// Built on first use. Initialising a function-local static is thread-safe, so threads racing to
// log first still share one logger.
spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::stderr_color_mt("quellhorn");
        made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        // Below spdlog's default level of info, so unless that level is lowered the message stops
        // at the captures.
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Exception:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    bool silenced = false;
    {
        // Held through the whole loop, so a capture being destroyed on another thread waits in its
        // destructor until Record is done with it.
        std::lock_guard lock(captureMutex);
        for (LogCapture* capture : captures) {
            capture->Record(level, message);
            silenced = silenced || capture->silent;
        }
    }
    // The message goes in as an argument of "{}", so braces inside it are not parsed as a format.
    if (!silenced)
        Logger().log(ToSpdlog(level), "{}", message);
}

void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}

LogCapture::LogCapture(bool silentCapture) : silent(silentCapture) {
    std::lock_guard lock(captureMutex);
    captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(captureMutex);
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Record(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex);
    entries.push_back({level, std::string(message)});
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.level == level && entry.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& entry) { return entry.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

} // namespace Quellhorn::Engine
