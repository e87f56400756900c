#include "engine/Clock.h"

#include <fmt/format.h>
#include <mutex>

namespace Quellhorn::Engine {

namespace {

std::mutex sourceMutex;
std::function<Clock::TimePoint()> utcNowSource;
std::function<int64_t()> tickCountSource;

// Taken on first use so the default tick count starts near zero whatever the start-up order.
std::chrono::steady_clock::time_point TickStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

} // namespace

Clock::TimePoint Clock::UtcNow() {
    std::function<TimePoint()> source;
    {
        std::lock_guard lock(sourceMutex);
        source = utcNowSource;
    }
    // Called outside the lock so a test source may itself read the clock.
    return source ? source() : std::chrono::system_clock::now();
}

int64_t Clock::TickCountMs() {
    std::function<int64_t()> source;
    {
        std::lock_guard lock(sourceMutex);
        source = tickCountSource;
    }
    if (source)
        return source();
    auto elapsed = std::chrono::steady_clock::now() - TickStart();
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

std::string Clock::FormatUtcDate(TimePoint time) {
    // floor, not a cast, so instants before 1970 land on the right day.
    std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
    return fmt::format("{:04}{:02}{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

void Clock::SetUtcNowSource(std::function<TimePoint()> source) {
    std::lock_guard lock(sourceMutex);
    utcNowSource = std::move(source);
}

void Clock::SetTickCountSource(std::function<int64_t()> source) {
    std::lock_guard lock(sourceMutex);
    tickCountSource = std::move(source);
}

void Clock::ResetSources() {
    std::lock_guard lock(sourceMutex);
    utcNowSource = nullptr;
    tickCountSource = nullptr;
}

} // namespace Quellhorn::Engine
