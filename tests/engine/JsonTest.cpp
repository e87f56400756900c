/*
 * Turns small records into JSON text and back, and checks both the result and what gets logged on
 * the way. Each record lists its fields in Visit, and Json::ToText and Json::FromText work on any
 * record that has one, so a test fills a record, writes it, reads the text into a second record
 * and compares the two. Bad input is fed in as literal text, with a LogCapture alive to show that
 * each problem names its source and the path of the key.
 */
#include "engine/Json.h"

#include "engine/Log.h"
#include "engine/Storage.h"
#include "tests/support/TempFolder.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

using namespace Quellhorn::Engine;

namespace {

enum class Kind { A, B, C };
// The one-byte underlying type gives IntegerRangesAreChecked a narrow limit: 100 fits, 128 does
// not.
enum class Small : int8_t { Low = -100, High = 100 };

// The defaults are not zero on purpose of the checks: a list element read without these keys must
// come out as 1.5 and 3, which a merely zeroed element would not.
struct Sub {
    std::string id;
    float duration = 1.5f;
    int count = 3;

    void Visit(RecordVisitor& v) {
        v.Field("id", id);
        v.Field("duration", duration);
        v.Field("count", count);
    }
    bool operator==(const Sub&) const = default;
};

struct StageSave {
    int selectedStageId = 0;
    std::string name;
    std::vector<float> times;
    Vector2 spot;
    std::vector<Sub> subs;
    Kind kind = Kind::A;

    // The order of these calls is the order of keys in the text, and the strings are the keys
    // themselves, so reordering or renaming here changes the output that
    // WritesKeysInDeclarationOrder expects.
    void Visit(RecordVisitor& v) {
        v.Field("selectedStageId", selectedStageId);
        v.Field("name", name);
        v.Field("times", times);
        v.Field("spot", spot);
        v.Field("subs", subs);
        v.Field("kind", kind);
    }
    bool operator==(const StageSave&) const = default;
};

// Every other supported field type, each away from its default.
struct Everything {
    bool flag = false;
    int32_t small = 0;
    int64_t big = 0;
    uint32_t positive = 0;
    double precise = 0;
    Vector3 where;
    Color tint;
    Small level = Small::Low;
    Sub inner;
    std::vector<bool> switches;
    std::vector<std::string> words;
    std::vector<std::vector<int>> grid;
    std::vector<Vector2> path;

    void Visit(RecordVisitor& v) {
        v.Field("flag", flag);
        v.Field("small", small);
        v.Field("big", big);
        v.Field("positive", positive);
        v.Field("precise", precise);
        v.Field("where", where);
        v.Field("tint", tint);
        v.Field("level", level);
        v.Field("inner", inner);
        v.Field("switches", switches);
        v.Field("words", words);
        v.Field("grid", grid);
        v.Field("path", path);
    }
    bool operator==(const Everything&) const = default;
};

struct OneFloat {
    float v = 0;
    void Visit(RecordVisitor& visitor) { visitor.Field("v", v); }
};

struct Floats {
    std::vector<float> values;
    void Visit(RecordVisitor& visitor) { visitor.Field("values", values); }
};

// Every field differs from its default, so a field lost on the way shows up in a comparison. The
// quotes in the name force escaping, and each call builds a fresh copy to compare against.
StageSave SampleStage() {
    StageSave save;
    save.selectedStageId = 7;
    save.name = "Ash \"Gate\"";
    save.times = {12.5f, 0.1f};
    save.spot = {1.25f, -3};
    save.subs = {{"a", 2, 1}, {"b", 0.5f, 9}};
    save.kind = Kind::C;
    return save;
}

} // namespace

// Compact text has no spaces, whole floats keep their ".0" (-3 becomes -3.0), and an enum is
// written as its number, so Kind::C becomes 2. The two raw literals join into one string.
TEST(Json, WritesKeysInDeclarationOrder) {
    StageSave save = SampleStage();
    EXPECT_EQ(
        Json::ToText(save),
        R"({"selectedStageId":7,"name":"Ash \"Gate\"","times":[12.5,0.1],"spot":{"x":1.25,"y":-3.0},)"
        R"("subs":[{"id":"a","duration":2.0,"count":1},{"id":"b","duration":0.5,"count":9}],"kind":2})");
}

TEST(Json, EveryFieldTypeRoundTrips) {
    Everything out;
    out.flag = true;
    // The integers sit at the ends of their ranges. The 64-bit maximum, 2^63 - 1, has no exact
    // double, so a detour through floating point would change it.
    out.small = std::numeric_limits<int32_t>::min();
    out.big = std::numeric_limits<int64_t>::max();
    out.positive = std::numeric_limits<uint32_t>::max();
    out.precise = 0.1;
    out.where = {1, 2, -3};
    out.tint = {0.25f, 0.5f, 0.75f, 0.1f};
    out.level = Small::High;
    out.inner = {"deep", 4.25f, -2};
    out.switches = {true, false, true};
    // Covers an empty string and a three-byte UTF-8 character; the grid below has an empty inner
    // list, which must not vanish or shift its neighbours.
    out.words = {"", "zwei", "drei \xE2\x82\xAC"};
    out.grid = {{1, 2}, {}, {3}};
    out.path = {{0, 1}, {2, 3}};
    for (Json::Style style : {Json::Style::Compact, Json::Style::Pretty}) {
        Everything in;
        LogCapture capture;
        EXPECT_TRUE(Json::FromText(Json::ToText(out, style), in));
        EXPECT_EQ(in, out);
        EXPECT_TRUE(capture.Entries().empty());
    }
    // Without this the loop would also pass if both styles produced the same single line.
    EXPECT_NE(Json::ToText(out, Json::Style::Pretty).find('\n'), std::string::npos);
}

TEST(Json, FloatsReadBackBitForBit) {
    // Values that lose bits easily: subnormals, both ends of the range, negative zero and
    // neighbours of round numbers. 16777217 is 2^24 + 1, which a float cannot hold, so that
    // literal is already 16777216 here.
    const float awkward[] = {0.1f,
                             1.0f / 3.0f,
                             FLT_MIN,
                             std::numeric_limits<float>::denorm_min(),
                             1e-40f,
                             FLT_MAX,
                             -FLT_MAX,
                             -0.0f,
                             16777217.0f,
                             16777215.0f,
                             0.3f,
                             1e10f,
                             123456.789f,
                             std::nextafter(1.0f, 2.0f),
                             std::nextafter(FLT_MIN, 0.0f)};
    for (float value : awkward) {
        OneFloat out{value}, in{};
        std::string text = Json::ToText(out);
        ASSERT_TRUE(Json::FromText(text, in)) << text;
        // Compares bits because == calls -0.0 and 0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(in.v), std::bit_cast<uint32_t>(value)) << text;
    }

    // A broad sweep of finite bit patterns, spread over every exponent.
    Floats many;
    // A fixed seed makes the sweep the same on every run. It must not be zero, since the shifts
    // and xors below would then yield zero forever.
    uint32_t bits = 0x12345678u;
    while (many.values.size() < 50000) {
        bits ^= bits << 13;
        bits ^= bits >> 17;
        bits ^= bits << 5;
        float value = std::bit_cast<float>(bits);
        // Infinities and NaNs are left out because the writer replaces them, so they could not
        // come back bit for bit.
        if (std::isfinite(value))
            many.values.push_back(value);
    }
    Floats back;
    ASSERT_TRUE(Json::FromText(Json::ToText(many), back));
    ASSERT_EQ(back.values.size(), many.values.size());
    for (size_t i = 0; i < many.values.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(back.values[i]), std::bit_cast<uint32_t>(many.values[i])) << i;
}

// The text holds the fewest digits that still read back as the same float. One third is stored as
// about 0.333333343, and 0.33333334 is enough to find it again; the exact expansion would be far
// longer.
TEST(Json, FloatsUseTheShortestDecimal) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.1f, R"({"v":0.1})"},     {1.0f / 3.0f, R"({"v":0.33333334})"},
                          {1.0f, R"({"v":1.0})"},     {-0.0f, R"({"v":-0.0})"},
                          {1e-45f, R"({"v":1e-45})"}, {FLT_MAX, R"({"v":3.4028235e+38})"},
                          {100.0f, R"({"v":100.0})"}};
    for (const Case& c : cases) {
        OneFloat record{c.value};
        EXPECT_EQ(Json::ToText(record), c.text);
    }
}

// NaN is written as 0 and the infinities as the largest finite value of their sign, each with a
// warning that names the key. A null in their place would be refused as a wrong type when the text
// is read.
TEST(Json, NonFiniteNumbersAreNeverNull) {
    struct Case {
        float value;
        float written;
    };
    const Case cases[] = {{std::nanf(""), 0.0f},
                          {std::numeric_limits<float>::infinity(), FLT_MAX},
                          {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::lowest()}};
    for (const Case& c : cases) {
        LogCapture capture;
        Sub out{"x", c.value, 1};
        std::string text = Json::ToText(out);
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'duration'"));
        Sub in;
        EXPECT_TRUE(Json::FromText(text, in)) << text;
        EXPECT_EQ(in.duration, c.written);
    }

    Everything out;
    out.precise = -std::numeric_limits<double>::infinity();
    // The bad number sits inside a vector inside a list, so the warning has to carry the whole
    // path, 'path[0].x', and not just the field name.
    out.path = {{std::nanf(""), 1}};
    LogCapture capture;
    Everything in;
    EXPECT_TRUE(Json::FromText(Json::ToText(out), in));
    EXPECT_EQ(in.precise, std::numeric_limits<double>::lowest());
    EXPECT_EQ(in.path[0].x, 0.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'path[0].x'"));
}

// Reading merges into the record it is given. Absent keys leave what was there ("kept", not an
// empty name), and this holds inside a nested value too: "spot" names only y, so x stays 0. An
// unknown key is skipped with everything under it, without a log entry.
TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    StageSave save;
    save.name = "kept";
    save.times = {4};
    LogCapture capture;
    EXPECT_TRUE(Json::FromText(R"({"selectedStageId":3,"retired":{"a":[1,2]},"spot":{"y":2}})", save));
    EXPECT_EQ(save.selectedStageId, 3);
    EXPECT_EQ(save.name, "kept");
    EXPECT_EQ(save.times, std::vector<float>{4});
    EXPECT_EQ(save.spot, Vector2(0, 2));
    EXPECT_TRUE(capture.Entries().empty());
}

// Lists do not merge as records do: the two times and two subs of the sample give way to one of
// each.
TEST(Json, ListsAreReplacedAndElementsStartFromDefaults) {
    StageSave save = SampleStage();
    EXPECT_TRUE(Json::FromText(R"({"times":[9],"subs":[{"id":"only"}]})", save));
    EXPECT_EQ(save.times, std::vector<float>{9});
    // The element missing keys gets the record's defaults, not what the old first element held.
    ASSERT_EQ(save.subs.size(), 1u);
    EXPECT_EQ(save.subs[0], (Sub{"only", 1.5f, 3}));
}

TEST(Json, WrongTypesKeepDefaultsAndNameSourceAndKey) {
    struct Case {
        const char* text;
        const char* path;
    };
    // No value is converted to make it fit: 3.5 is not cut to 3, "3" is not parsed, and 4294967296
    // (2^32) is refused rather than wrapped to 0. An enum is read from its number, so "B" fails,
    // and 1e39 fails because it lies above FLT_MAX.
    const Case cases[] = {
        {R"({"selectedStageId":"3"})", "'selectedStageId'"},
        {R"({"selectedStageId":3.5})", "'selectedStageId'"},
        {R"({"selectedStageId":4294967296})", "'selectedStageId'"},
        {R"({"selectedStageId":null})", "'selectedStageId'"},
        {R"({"name":12})", "'name'"},
        {R"({"times":{"0":1}})", "'times'"},
        {R"({"times":[1,"two",3]})", "'times[1]'"},
        {R"({"spot":[1,2]})", "'spot'"},
        {R"({"spot":{"x":true}})", "'spot.x'"},
        {R"({"subs":[{},{},{"duration":"long"}]})", "'subs[2].duration'"},
        {R"({"subs":[{},7]})", "'subs[1]'"},
        {R"({"kind":"B"})", "'kind'"},
        {R"({"times":[1e39]})", "'times[0]'"},
    };
    for (const Case& c : cases) {
        StageSave save;
        LogCapture capture;
        EXPECT_FALSE(Json::FromText(c.text, save, "stages.json")) << c.text;
        // One bad value gives exactly one error, so a failure deep in a list is not reported again
        // by the levels above it.
        ASSERT_EQ(capture.Count(LogLevel::Error), 1) << c.text;
        std::string message = capture.Entries()[0].message;
        EXPECT_NE(message.find("stages.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
        EXPECT_EQ(save.selectedStageId, 0);
        EXPECT_EQ(save.name, "");
        EXPECT_EQ(save.kind, Kind::A);
        EXPECT_EQ(save.spot, Vector2());
    }
}

TEST(Json, OtherFieldsStillLoadBesideABadOne) {
    StageSave save;
    LogCapture capture;
    // Holds two mistakes among good values. The false result means that something was wrong, not
    // that nothing was loaded.
    EXPECT_FALSE(Json::FromText(R"({"selectedStageId":"x","name":"n","times":[1,"2",3],"kind":1})", save));
    EXPECT_EQ(save.name, "n");
    // The bad element keeps its slot with the default 0, so the 3 after it stays at index 2.
    EXPECT_EQ(save.times, (std::vector<float>{1, 0, 3}));
    EXPECT_EQ(save.kind, Kind::B);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST(Json, IntegerRangesAreChecked) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Pairs on either side of a limit. 2147483648 is one past the int32_t maximum,
    // 9223372036854775808 is one past the int64_t maximum, and -1 must not wrap to a large
    // unsigned value.
    const Case cases[] = {
        {R"({"small":-2147483648})", true},
        {R"({"small":2147483648})", false},
        {R"({"positive":4294967295})", true},
        {R"({"positive":-1})", false},
        {R"({"big":9223372036854775807})", true},
        {R"({"big":9223372036854775808})", false},
        {R"({"level":100})", true},
        {R"({"level":128})", false},
    };
    for (const Case& c : cases) {
        Everything record;
        LogCapture capture;
        EXPECT_EQ(Json::FromText(c.text, record), c.ok) << c.text;
        if (!c.ok) {
            // The refused number leaves no trace, not even a clamped one.
            EXPECT_EQ(record, Everything()) << c.text;
        }
    }
}

TEST(Json, MalformedTextLeavesTheRecordUntouched) {
    // The first text holds a good selectedStageId before it breaks off, yet the record must keep
    // its 7, so the whole text has to parse before any field is set. The list and the string are
    // valid JSON but not an object, and text after the closing brace also fails the read.
    const char* texts[] = {R"({"selectedStageId":5,"name":)",  "", "not json", R"([1,2])", R"("text")",
                           R"({"selectedStageId":5} trailing)"};
    for (const char* text : texts) {
        StageSave save = SampleStage();
        LogCapture capture;
        EXPECT_FALSE(Json::FromText(text, save, "slot1.json")) << text;
        EXPECT_EQ(save, SampleStage()) << text;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "slot1.json")) << text;
    }
}

TEST(Json, InvalidUtf8IsReplacedWithAWarning) {
    Sub out{"bad \xFF byte", 1, 1};
    LogCapture capture;
    std::string text = Json::ToText(out);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'id'"));
    Sub in;
    EXPECT_TRUE(Json::FromText(text, in));
    // The single bad byte becomes U+FFFD, which takes three bytes in UTF-8; the text around it is
    // kept.
    EXPECT_EQ(in.id, "bad \xEF\xBF\xBD byte");
}

TEST(Json, FilesSaveAndLoad) {
    Quellhorn::Testing::TempFolder folder;
    std::filesystem::path path = folder.Path() / "stage.json";
    StageSave out = SampleStage();
    ASSERT_TRUE(Json::SaveFile(path, out));
    StageSave in;
    EXPECT_TRUE(Json::LoadFile(path, in));
    EXPECT_EQ(in, out);

    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadFile opens the file.
    std::ofstream(path) << R"({"subs":[{"count":"many"}]})";
    LogCapture capture;
    EXPECT_FALSE(Json::LoadFile(path, in));
    // When reading a file, its path serves as the source name in the error.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'subs[0].count'"));

    StageSave untouched;
    EXPECT_FALSE(Json::LoadFile(folder.Path() / "missing.json", untouched));
    EXPECT_EQ(untouched, StageSave());
}

TEST(Json, NarrowingToFloatRoundsAtTheTopOfTheRange) {
    struct Case {
        double value;
        bool ok;
        float expected;
    };
    // FLT_MAX is 0x1.fffffep+127. The decimal 3.4028235e38 is slightly above it but rounds back
    // down, and the third value is the last double below the halfway point, so it does too. At the
    // other end 1e-50 rounds to zero, which counts as success.
    const Case cases[] = {
        {3.4028235e38, true, FLT_MAX},
        {-3.4028235e38, true, -FLT_MAX},
        {0x1.fffffefffffffp+127, true, FLT_MAX},
        {0x1.ffffffp+127, false, 0}, // halfway to 2^128 rounds to even, which is infinity
        {1e39, false, 0},
        {1e-50, true, 0.0f},
        {0.1, true, 0.1f},
    };
    for (const Case& c : cases) {
        float out = 0;
        EXPECT_EQ(Json::NarrowToFloat(c.value, out), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.value;
        }
    }
}
