/*
 * Checks that loading a record from a missing file still gives an object with its members' initial
 * values and logs an error.
 */
#include "engine/DataRecords.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <string>

using namespace Quellhorn::Engine;

namespace {

struct Tuning {
    // Not zero, so that a record merely zeroed would fail the test.
    int32_t count = 3;
    std::string title = "default";
    void Visit(RecordVisitor& visitor) {
        visitor.Field("count", count);
        visitor.Field("title", title);
    }
};

TEST(DataRecordsTest, AMissingFileIsLoggedWithItsPathAndGivesTheDefaults) {
    LogCapture capture;
    Tuning tuning = DataRecords::Load<Tuning>("no/such/record.json");
    EXPECT_EQ(tuning.count, 3);
    EXPECT_EQ(tuning.title, "default");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (DataRecords::Folder() / "no/such/record.json").string()));
}

} // namespace
