/*
 * Checks that a LogCapture records messages logged while it lives, with their levels and the
 * formatted text.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;

TEST(Log, CaptureRecordsLevelsAndText) {
    LogCapture capture;
    Log::Info("hello {}", 1);
    Log::Error("broken {}", "record");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "hello 1"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken record"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}
