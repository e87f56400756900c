#include "core/pool/NameHash.h"

#include <gtest/gtest.h>
#include <string>

using Quellhorn::Core::Pool::NameHash;

namespace {

TEST(NameHashTest, MatchesStoredKeys) {
    struct Case {
        std::string name;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 0x162A16FEu},
        {"Audio", 0x5B12396Cu},
        {"Stage", 0x97F78800u},
        {"Input", 0x2C98D0FEu},
        {"A", 0x162CB7DDu}, // one unit leaves the second sum at its seed
        {"Warning Circle", 0xB9C5DD6Au},
        {std::string("Au\0dio", 6), 0x894C60F4u},   // a NUL unit ends the name
        {"\xC3\xA9", 0x162CB745u},                  // U+00E9 is one UTF-16 unit
        {"a\xC3\xA9\xF0\x9F\x98\x80", 0x1EB84AF5u}, // U+1F600 is a surrogate pair
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(NameHash(c.name)), c.expected) << c.name;
    EXPECT_EQ(NameHash("Stage"), -1745385472);
}

TEST(NameHashTest, MalformedTextStillHashes) {
    // Truncated and stray bytes read as U+FFFD, one byte at a time.
    EXPECT_EQ(NameHash("\xE2\x82"), NameHash("\xEF\xBF\xBD\xEF\xBF\xBD"));
    EXPECT_EQ(NameHash("\x80"), NameHash("\xEF\xBF\xBD"));
}

} // namespace
