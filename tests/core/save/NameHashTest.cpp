#include "core/save/NameHash.h"

#include <gtest/gtest.h>
#include <string>

using Quellhorn::Core::Save::NameHash;

TEST(NameHash, GivesTheStoredKeysOfKnownNames) {
    struct Case {
        std::string text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 0x162A16FE},
        {"Audio", 0x5B12396C},
        {"Stage", 0x97F78800},
        {"Input", 0x2C98D0FE},
        // One unit: only h1 moves, h2 stays at its start.
        {"A", 0x162CB7DD},
        // A NUL ends the text for the hash.
        {std::string("Au\0dio", 6), 0x894C60F4},
        {"Au", 0x894C60F4},
        // Hashed as UTF-16 units: two one-unit letters, then a surrogate pair.
        {"\xC3\xA9t\xC3\xA9", 0xE6FB949A},
        {"\xF0\x9F\x98\x80", 0x43217CB1},
        {"a\xC3\xA9\xF0\x9F\x98\x80", 0x1EB84AF5},
        {"Warning Circle", 0xB9C5DD6A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(NameHash(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(NameHash, Utf16AndUtf8FormsAgree) {
    EXPECT_EQ(NameHash(std::u16string_view(u"Upgrades Save")), NameHash("Upgrades Save"));
    EXPECT_EQ(NameHash(std::u16string_view(u"St\0age", 6)), NameHash("St"));
    EXPECT_EQ(NameHash(std::u16string_view(u"\uFFFDx")), NameHash("\xFFx"));
    // A truncated sequence reads as U+FFFD, one byte at a time.
    EXPECT_EQ(NameHash("\xE2\x82"), NameHash("\xEF\xBF\xBD\xEF\xBF\xBD"));
}
