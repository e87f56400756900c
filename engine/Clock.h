#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Quellhorn::Engine {

// The engine's two sources of time: the UTC wall clock (daily rewards, save stamps) and a monotonic
// millisecond tick count (timeouts, profiling). Both read through replaceable sources so tests can
// pin the date or step time by hand; everything else in the engine asks this class, never the OS.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The current UTC time from the active source.
    static TimePoint UtcNow();
    // Milliseconds since an arbitrary start; never goes backwards with the default source.
    static int64_t TickCountMs();

    // The UTC calendar date of `time` as "yyyyMMdd".
    static std::string FormatUtcDate(TimePoint time);
    // Today's UTC date as "yyyyMMdd".
    static std::string UtcDateString() { return FormatUtcDate(UtcNow()); }

    // Replaces the wall clock; an empty function restores the system clock.
    static void SetUtcNowSource(std::function<TimePoint()> source);
    // Replaces the tick count; an empty function restores the steady clock.
    static void SetTickCountSource(std::function<int64_t()> source);
    // Restores both default sources.
    static void ResetSources();
};

} // namespace Quellhorn::Engine
