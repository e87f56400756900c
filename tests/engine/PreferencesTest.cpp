/*
 * Checks a key-value store that is shared by the whole process and kept in preferences.json in the
 * data folder. Set calls change memory only, Save writes the file, and Reload drops what is in
 * memory so that the next access reads the file again. The fixture gives each test its own
 * temporary folder, and most tests follow the path of set, save, reload and read. Others plant a
 * file by hand first and watch the log while it is read.
 */
#include "engine/Preferences.h"

#include "engine/Log.h"
#include "engine/Storage.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::TempFolder;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened gives the same
// empty string as an empty file.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh data folder with no preferences in it, and a store that will read from it.
class PreferencesTest : public ::testing::Test {
protected:
    // The folder has to be set before Reload, otherwise the store could still hold values from
    // another place.
    void SetUp() override {
        Storage::SetDataFolder(folder.Path());
        Preferences::Reload();
    }
    void TearDown() override {
        Storage::SetDataFolder({});
        Preferences::Reload();
    }
    void WriteFile(std::string_view text) { std::ofstream(file, std::ios::binary) << text; }

    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    fs::path file = folder.Path() / "preferences.json";
};

} // namespace

TEST_F(PreferencesTest, TypedValuesAndDefaults) {
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    EXPECT_EQ(Preferences::GetString("missing", "none"), "none");
    EXPECT_EQ(Preferences::GetFloat("missing", 0.5f), 0.5f);
    EXPECT_FALSE(Preferences::HasKey("missing"));

    Preferences::SetInt("lives", 3);
    Preferences::SetFloat("volume", 0.8f);
    Preferences::SetString("profile", "Mira");
    EXPECT_EQ(Preferences::GetInt("lives"), 3);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.8f);
    EXPECT_EQ(Preferences::GetString("profile"), "Mira");

    // A value of another type is not silently reinterpreted, except an integer read as a float.
    EXPECT_EQ(Preferences::GetInt("profile", -1), -1);
    // 0.8 is not cut to 0. Only the other direction works, where the integer 3 reads as 3.0f.
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
    EXPECT_EQ(Preferences::GetString("lives", "d"), "d");
    EXPECT_EQ(Preferences::GetFloat("lives"), 3.0f);

    // Setting another type replaces the value.
    Preferences::SetString("lives", "many");
    EXPECT_EQ(Preferences::GetInt("lives", -1), -1);
    EXPECT_EQ(Preferences::GetString("lives"), "many");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    Preferences::DeleteKey("never there");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, SavedValuesSurviveAReload) {
    // The index becomes part of the key, so the last entry, 2.0f, is "f6" further down. Inserting
    // a value shifts those names.
    const float floats[] = {
        0.1f, 1.0f / 3.0f, FLT_MAX, -FLT_MAX, -0.0f, std::numeric_limits<float>::denorm_min(), 2.0f};
    for (size_t i = 0; i < std::size(floats); ++i)
        Preferences::SetFloat("f" + std::to_string(i), floats[i]);
    Preferences::SetInt("min", INT_MIN);
    Preferences::SetInt("max", INT_MAX);
    Preferences::SetString("name", "Zoë \"the\" \\ brave\n");
    Preferences::SetString("", "empty key");
    ASSERT_TRUE(Preferences::Save());

    Preferences::Reload();
    // The default 99 is none of the listed values, so a key that got lost cannot pass. Bits are
    // compared because of the -0.0.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(Preferences::GetFloat("f" + std::to_string(i), 99)),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    EXPECT_EQ(Preferences::GetInt("min"), INT_MIN);
    EXPECT_EQ(Preferences::GetInt("max"), INT_MAX);
    // 2.0f must come back as a float, not an integer.
    EXPECT_EQ(Preferences::GetInt("f6", -1), -1);
    EXPECT_EQ(Preferences::GetString("name"), "Zoë \"the\" \\ brave\n");
    EXPECT_EQ(Preferences::GetString(""), "empty key");
    // Shows that the file holds the short form 0.1 and not a longer expansion of the float.
    EXPECT_NE(ReadAll(file).find("0.1,"), std::string::npos);
}

TEST_F(PreferencesTest, UnsavedChangesAreDroppedByReload) {
    Preferences::SetInt("kept", 1);
    ASSERT_TRUE(Preferences::Save());
    // One value added and one removed since the save; the reload has to undo both.
    Preferences::SetInt("lost", 2);
    Preferences::DeleteKey("kept");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("kept"), 1);
    EXPECT_FALSE(Preferences::HasKey("lost"));
}

TEST_F(PreferencesTest, SaveBeforeAnyReadKeepsTheFile) {
    WriteFile(R"({"volume": 0.25, "lives": 4})");
    Preferences::Reload();
    // Nothing has been read since the Reload, so memory knows none of the file's entries. Saving
    // in this state must not replace the file with an empty one.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetInt("lives"), 4);
}

TEST_F(PreferencesTest, FailedCommitLeavesTheOldFile) {
    Preferences::SetString("profile", "old");
    ASSERT_TRUE(Preferences::Save());
    std::string before = ReadAll(file);

    // Far more than the 1024 bytes allowed below, so the write is sure to fail part way. The limit
    // ends with its block, before the files are inspected.
    Preferences::SetString("profile", std::string(200000, 'x'));
    LogCapture capture;
    bool saved;
    {
        Quellhorn::Testing::FileSizeLimit limit(1024);
        saved = Preferences::Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "preferences.json"));
    EXPECT_EQ(ReadAll(file), before);
    // No half-written file is left beside the old one.
    EXPECT_THAT(folder.Names(), ElementsAre("preferences.json"));
    // The new value is still in memory for a later attempt.
    EXPECT_EQ(Preferences::GetString("profile").size(), 200000u);
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    // Cut off, empty, not an object, and raw bytes. The last one starts with a zero byte, so its
    // length of 7 is given explicitly; as a plain C string it would be empty.
    const std::string damaged[] = {R"({"volume": 0.5, "lives":)", "", "[1, 2]",
                                   std::string("\x00\xFF\x13junk", 7)};
    for (const std::string& text : damaged) {
        WriteFile(text);
        // Removes the copy from the previous round, so that the comparison below can only match a
        // file set aside in this one.
        fs::remove(folder.Path() / "preferences.json.bad");
        Preferences::Reload();
        LogCapture capture;
        // This first access reads the file, not the Reload above, so the capture catches the
        // error. The "volume" in the cut-off text is complete, but it is not rescued.
        EXPECT_FALSE(Preferences::HasKey("volume"));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
        EXPECT_EQ(ReadAll(folder.Path() / "preferences.json.bad"), text);

        Preferences::SetInt("lives", 2);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("lives"), 2);
        EXPECT_THAT(folder.Names(), ElementsAre("preferences.json", "preferences.json.bad"));
    }
}

TEST_F(PreferencesTest, UnsupportedEntriesAreSkippedWithAWarning) {
    WriteFile(
        R"({"a": 1, "b": true, "c": "x", "d": 1e50, "e": 5000000000, "f": [1], "g": null, "h": 3.4028235e+38})");
    Preferences::Reload();
    // Created after Reload and still in time, because the entries are read at the first Get. 1e50
    // is beyond float and 5000000000 beyond int; the remaining skipped entries are of types the
    // store does not hold.
    LogCapture capture;
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_EQ(Preferences::GetString("c"), "x");
    EXPECT_EQ(Preferences::GetFloat("h"), FLT_MAX);
    for (const char* key : {"b", "d", "e", "f", "g"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, std::string("'") + key + "'")) << key;
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, NonFiniteFloatsAreStoredFinite) {
    LogCapture capture;
    Preferences::SetFloat("nan", std::nanf(""));
    Preferences::SetFloat("inf", std::numeric_limits<float>::infinity());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    // A default of 5 tells a stored 0 from a missing key. The replacement happens on setting,
    // before any save.
    EXPECT_EQ(Preferences::GetFloat("nan", 5), 0.0f);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadAll(file).find("null"), std::string::npos);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetFloat("inf"), FLT_MAX);
}

TEST_F(PreferencesTest, ReloadFollowsTheDataFolder) {
    Preferences::SetInt("where", 1);
    ASSERT_TRUE(Preferences::Save());
    TempFolder other;
    Storage::SetDataFolder(other.Path());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("where"));
    Preferences::SetInt("where", 2);
    ASSERT_TRUE(Preferences::Save());
    // Back to the first folder before the second one is deleted at the end of the test. Its own
    // file still says 1, untouched by the 2 saved elsewhere.
    Storage::SetDataFolder(folder.Path());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("where"), 1);
}
