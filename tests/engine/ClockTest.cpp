/*
 * Checks the UTC date text, the replaceable time sources and the default tick count. The sources
 * are set through static calls and outlive the test that set them, so the fixture puts the
 * defaults back after each test. Dates are checked with fixed times, while the default sources can
 * only be held to wide bounds.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using namespace std::chrono;

namespace {

// Restores the real clocks whatever a test did.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::ResetSources(); }
};

} // namespace

TEST_F(ClockTest, FormatsUtcCalendarDates) {
    struct Case {
        Clock::TimePoint time;
        const char* expected;
    };
    const Case cases[] = {
        {Clock::TimePoint{}, "19700101"},
        {sys_days{2024y / February / 29}, "20240229"},
        {sys_days{2023y / December / 31} + 23h + 59min + 59s + 999ms, "20231231"},
        {sys_days{2024y / January / 1}, "20240101"},
        // Just before the epoch must round down to the previous day, not toward zero.
        {Clock::TimePoint{} - 1s, "19691231"},
        {sys_days{1999y / March / 7} + 12h, "19990307"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clock::FormatUtcDate(c.time), c.expected);
}

TEST_F(ClockTest, SourcesCanBeReplacedAndReset) {
    Clock::TimePoint fixed = sys_days{2030y / June / 15} + 3h;
    Clock::SetUtcNowSource([fixed] { return fixed; });
    int64_t ticks = 1000;
    // The source reads a local variable by reference, so it must be reset before this test
    // returns; advancing the variable by 16 then shows up in the next read without setting the
    // source again.
    Clock::SetTickCountSource([&ticks] { return ticks; });

    EXPECT_EQ(Clock::UtcNow(), fixed);
    EXPECT_EQ(Clock::UtcDateString(), "20300615");
    EXPECT_EQ(Clock::TickCountMs(), 1000);
    ticks += 16;
    EXPECT_EQ(Clock::TickCountMs(), 1016);

    Clock::ResetSources();
    EXPECT_LT(abs(duration_cast<seconds>(Clock::UtcNow() - system_clock::now()).count()), 5);
    // The bound is 365 days in milliseconds, 31,536,000,000, which needs the LL suffix to be
    // computed without int overflow.
    EXPECT_LT(Clock::TickCountMs(), 1000LL * 60 * 60 * 24 * 365);
}

TEST_F(ClockTest, EmptySourceRestoresDefault) {
    Clock::SetUtcNowSource([] { return Clock::TimePoint{}; });
    // The fake epoch is set first, so the date check passes only if the null source really
    // displaced it.
    Clock::SetUtcNowSource(nullptr);
    EXPECT_GT(Clock::UtcNow(), sys_days{2020y / January / 1});
}

TEST_F(ClockTest, DefaultTickCountIsMonotonic) {
    int64_t previous = Clock::TickCountMs();
    EXPECT_GE(previous, 0);
    for (int i = 0; i < 1000; ++i) {
        int64_t now = Clock::TickCountMs();
        // Reads within one millisecond may be equal, so only a step backwards fails.
        ASSERT_GE(now, previous);
        previous = now;
    }
}
