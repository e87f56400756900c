/*
 * Checks the bytes that SaveStream writes and reads, in the record format of .NET binary
 * serialization, against streams put together by hand. Small helpers append records to a Bytes
 * buffer; a test either compares that buffer with the output of Write or hands it to Read and
 * checks the cells or the error text. The helpers share fixed object ids: 1 for the database, 2
 * for the library, 4 for the list. In written streams the saveCells array is 3 and cells count up
 * from 5, followed by the list's own array if it has one, then the JSON texts. Changing one id
 * therefore shifts the expected bytes of several tests.
 */
#include "core/save/SaveStream.h"

#include "core/save/ISave.h"
#include "core/save/NameHash.h"
#include "core/save/SaveDatabase.h"
#include "meta/records/CodexSave.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/records/LifetimeStatsSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/records/TutorialSave.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quellhorn::Core::Save;

namespace {

// These names are part of the stored bytes, each behind its length prefix, so changing a single
// character here changes the expected stream.
constexpr std::string_view Library = "GameScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view DatabaseClass = "Quellhorn.Core.Save.SaveDatabase";
constexpr std::string_view CellClass = "Quellhorn.Core.Save.SaveCell";
constexpr std::string_view CellArrayClass = "Quellhorn.Core.Save.SaveCell[]";

// The list class name is 133 bytes long, so its length prefix takes two bytes: 0x85 0x01.
constexpr std::string_view ListClass =
    "System.Collections.Generic.List`1[[Quellhorn.Core.Save.SaveCell, GameScripts, "
    "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";

// Hand assembly of stream bytes, record by record.
struct Bytes {
    // The bytes appended so far. The methods below return the same object, so a whole record can
    // be written as one chain.
    std::vector<uint8_t> data;

    Bytes& B(std::initializer_list<uint8_t> values) {
        data.insert(data.end(), values);
        return *this;
    }
    Bytes& I(int32_t value) {
        // Integers are stored low byte first: 300 becomes 2C 01 00 00, and -1 becomes four FF
        // bytes. Going through the unsigned type makes the shifts plain bit moves for negative
        // values too.
        auto bits = static_cast<uint32_t>(value);
        return B({uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)});
    }
    // A text with its length prefix written out by hand for the long ones.
    Bytes& T(std::string_view text) {
        // Seven bits of length fit in one prefix byte, hence the limit of 128. The list name is
        // the only longer text with a prefix ready here; any other is reported as a test failure,
        // because its bytes would follow without a length.
        if (text == ListClass)
            B({0x85, 0x01});
        else if (text.size() < 128)
            B({uint8_t(text.size())});
        else
            ADD_FAILURE() << "give the prefix of long texts by hand";
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // Appends text without a prefix, for a caller that has already written the length, as the
    // 200-byte JSON below does with C8 01.
    Bytes& Raw(std::string_view text) {
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Add(const Bytes& more) {
        data.insert(data.end(), more.data.begin(), more.data.end());
        return *this;
    }
    // Record 9 stands for an object by its id alone, so the object itself may be written earlier
    // or later in the stream.
    Bytes& Ref(int32_t id) { return B({9}).I(id); }
    Bytes& Null() { return B({10}); }
    // A string record has an id of its own, which takes part in the numbering of objects and must
    // not repeat another one.
    Bytes& String(int32_t id, std::string_view text) { return B({6}).I(id).T(text); }
};

// The root id names the object that reading starts from, and the database record has id 1. Both
// values are parameters so that a test can name a missing root or a different format version.
Bytes Header(int32_t root = 1, int32_t major = 1) {
    // The chain returns a reference to a temporary that dies at the end of this statement;
    // std::move lets the result take over its buffer instead of copying it.
    return std::move(Bytes().B({0}).I(root).I(-1).I(major).I(0));
}

// Gives the assembly name the id 2. The class records and class types below end with I(2) to point
// back to it, so it is written before them.
Bytes LibraryRecord() {
    return std::move(Bytes().B({12}).I(2).T(Library));
}

// The database record of the writer, with its saveCells value given.
Bytes DatabaseRecord(const Bytes& saveCellsValue, std::string_view className = DatabaseClass,
                     std::string_view cellsMember = "saveCells") {
    // The layout is class name, member count, member names, member types, extra type data, library
    // id, then the values in member order. Adding a member means changing the count and each of
    // these parts.
    Bytes b;
    b.B({5}).I(1).T(className).I(3).T("versionId").T(cellsMember).T("saveCellsList");
    // One type byte per member: 1 is a string, 4 a class of a library, 3 a system class. Only the
    // last two carry extra data, a class name, and for type 4 the library id as well. The final
    // I(2) belongs to the record itself.
    b.B({1, 4, 3}).T(CellArrayClass).I(2).T(ListClass).I(2);
    // The values: a null versionId, the caller's saveCells, and a reference to the list, whose id
    // is fixed at 4 in ListRecord.
    b.Null().Add(saveCellsValue).Ref(4);
    return b;
}

// An array of one dimension with cells as its element type. The number of slots given is not
// checked against the length, which lets the damage cases write arrays that contradict themselves.
Bytes CellArray(int32_t id, int32_t length, const Bytes& slots) {
    Bytes b;
    b.B({7}).I(id).B({0}).I(1).I(length).B({4}).T(CellClass).I(2).Add(slots);
    return b;
}

Bytes ListRecord(int32_t itemsId, int32_t size, int32_t version) {
    Bytes b;
    b.B({4}).I(4).T(ListClass).I(3).T("_items").T("_size").T("_version");
    // The two integer members have type byte 0, a primitive, and each adds the code 8 for a 32-bit
    // integer after the array's class data. A system class record has no library id at its end.
    b.B({4, 0, 0}).T(CellArrayClass).I(2).B({8, 8});
    b.Ref(itemsId).I(size).I(version);
    return b;
}

Bytes CellRecord(int32_t id, int32_t hash, const Bytes& json, bool decoded) {
    Bytes b;
    // The third member is the backing field that a C# compiler names for an automatic property, so
    // the angle brackets belong to the stored name.
    b.B({5}).I(id).T(CellClass).I(3).T("hash").T("json").T("<IsReassembled>k__BackingField");
    // Integer, string and Boolean: the types 0, 1, 0 are followed by the primitive codes 8 and 1
    // for the two primitives, while the string needs no extra data.
    b.B({0, 1, 0, 8, 1}).I(2);
    b.I(hash).Add(json).B({uint8_t(decoded)});
    return b;
}

// The short form of a cell: it takes the member names and types from the object with id 5, so a
// stream that uses it needs a full CellRecord with that id first.
Bytes CellWithId(int32_t id, int32_t hash, const Bytes& json, bool decoded) {
    return std::move(Bytes().B({1}).I(id).I(5).I(hash).Add(json).B({uint8_t(decoded)}));
}

Bytes Refs(std::initializer_list<int32_t> ids) {
    Bytes b;
    for (int32_t id : ids)
        b.Ref(id);
    return b;
}

Bytes End() {
    return std::move(Bytes().B({11}));
}

// The check is EXPECT because ASSERT cannot be used in a function that returns a value. After a
// failed write the caller still gets whatever bytes there are, and its own comparison fails as
// well.
std::vector<uint8_t> Written(const SaveStreamImage& image) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(SaveStream::Write(image, bytes, error)) << error;
    return bytes;
}

// A small, readable stream with one cell, the base of the damaged ones.
Bytes OneCellStream() {
    Bytes b = Header();
    b.Add(LibraryRecord()).Add(DatabaseRecord(Bytes().Ref(3)));
    // The list points to the same array but gives its size as 0. The stream still reads as one
    // cell, because the cells come from saveCells and not from the list.
    b.Add(CellArray(3, 1, Refs({5}))).Add(ListRecord(3, 0, 0));
    b.Add(CellRecord(5, 42, Bytes().String(6, "{}"), true)).Add(End());
    return b;
}

// The smallest possible record, used to make the database append cells. Its only key matches the
// stored text {"value":1} of the test that loads it.
struct Rec : ISave {
    int32_t value = 0;
    void Visit(Quellhorn::Engine::RecordVisitor& visitor) override { visitor.Field("value", value); }
};

} // namespace

// Compares the whole output, so a change of order, id or prefix shows up. The three cells cover a
// short text, a text with a two-byte prefix and a missing text.
TEST(SaveStream, WritesTheExactRecordSequence) {
    // 200 bytes of JSON, "é" included, so the length prefix is two bytes: 0xC8 0x01.
    std::string longJson = "{\"note\":\"\xC3\xA9" + std::string(187, 'x') + "\"}";
    // 9 bytes of opening, 2 for the accented letter, 187 fillers and 2 to close make 200. The
    // length counts bytes, not characters.
    ASSERT_EQ(longJson.size(), 200u);
    SaveStreamImage image;
    image.cells = {{NameHash("Audio"), "{\"soundVolume\":0.5}", true},
                   {NameHash("Stage"), longJson, false},
                   {NameHash("Input"), std::nullopt, true}};
    image.capacity = 4;
    image.version = 3;

    // With three cells the ids run: cells 5 to 7, list array 8, texts 9 and 10. The missing text
    // is a null record and takes no id.
    Bytes expected = Header();
    expected.Add(LibraryRecord()).Add(DatabaseRecord(Bytes().Ref(3)));
    expected.Add(CellArray(3, 3, Refs({5, 6, 7})));
    expected.Add(ListRecord(8, 3, 3));
    expected.Add(CellRecord(5, NameHash("Audio"), Bytes().String(9, "{\"soundVolume\":0.5}"), true));
    // Cells after the first name the first cell's class; JSON texts take the next free ids.
    expected.Add(CellWithId(6, NameHash("Stage"), Bytes().B({6}).I(10).B({0xC8, 0x01}).Raw(longJson), false));
    expected.Add(CellWithId(7, NameHash("Input"), Bytes().Null(), true));
    // saveCells has exactly three slots, while the list's array has the full capacity of 4 and so
    // ends with one null.
    expected.Add(CellArray(8, 4, Refs({5, 6, 7}).Null()));
    expected.Add(End());

    EXPECT_EQ(Written(image), expected.data);
}

TEST(SaveStream, EndsTheListArrayWithItsSpareSlots) {
    struct Case {
        size_t cells;
        int32_t capacity;
        Bytes nulls;
    };
    // The nulls column shows how the spare slots are packed. One null is the plain record 10, 2 to
    // 255 nulls are record 13 with a one-byte count, and from 256 on record 14 takes a 32-bit
    // count. Capacities 256 and 257 with one cell leave 255 and 256 nulls, the two sides of that
    // limit.
    const Case cases[] = {
        {1, 1, Bytes()},
        {3, 4, Bytes().Null()},
        {2, 4, Bytes().B({13, 2})},
        {1, 256, Bytes().B({13, 255})},
        {1, 257, Bytes().B({14}).I(256)},
        {1, 301, Bytes().B({14}).I(300)},
    };
    for (const Case& c : cases) {
        SaveStreamImage image;
        for (size_t k = 0; k < c.cells; ++k)
            image.cells.push_back({static_cast<int32_t>(k), "{}", true});
        image.capacity = c.capacity;
        auto count = static_cast<int32_t>(c.cells);
        Bytes refs;
        for (int32_t k = 0; k < count; ++k)
            refs.Ref(5 + k);
        // Cells take the ids from 5 on, so the list array has id 5 plus their number: 8 for three
        // cells. It is the last record before the end byte, so comparing the tail of the output is
        // enough.
        Bytes tail = CellArray(5 + count, c.capacity, refs.Add(c.nulls));
        tail.Add(End());
        std::vector<uint8_t> bytes = Written(image);
        ASSERT_GE(bytes.size(), tail.data.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<ptrdiff_t>(tail.data.size()), bytes.end()),
                  tail.data)
            << c.cells << " cells, capacity " << c.capacity;

        std::vector<StoredCell> read;
        std::string error;
        ASSERT_TRUE(SaveStream::Read(bytes, read, error)) << error;
        // Spare slots must not come back as cells.
        EXPECT_EQ(read.size(), c.cells);
    }
}

TEST(SaveStream, AnEmptyDatabaseSharesItsEmptyArrayWithTheList) {
    Bytes expected = Header();
    expected.Add(LibraryRecord()).Add(DatabaseRecord(Bytes().Ref(3)));
    // Both the database and the list refer to array 3, and no second array is written, unlike for
    // a list that has cells.
    expected.Add(CellArray(3, 0, Bytes())).Add(ListRecord(3, 0, 0)).Add(End());
    EXPECT_EQ(Written(SaveStreamImage{}), expected.data);

    // The vector starts with one cell to show that a successful read replaces its contents instead
    // of adding to them.
    std::vector<StoredCell> read{{1, "x", true}};
    std::string error;
    EXPECT_TRUE(SaveStream::Read(expected.data, read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST(SaveStream, RefusesACapacityBelowTheCellCount) {
    SaveStreamImage image;
    // Two cells cannot fit in a list array of one slot, so Write has to return false and name the
    // capacity in its message.
    image.cells = {{1, "{}", true}, {2, "{}", true}};
    image.capacity = 1;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(SaveStream::Write(image, bytes, error));
    EXPECT_NE(error.find("capacity"), std::string::npos);
}

TEST(SaveStream, ReadsBackWhatItWrites) {
    SaveStreamImage image;
    // The cells cover UTF-8 sequences of three and four bytes, a negative hash, a text of 70000
    // bytes whose length needs a three-byte prefix, an empty text and no text at all. The last two
    // must stay distinct after reading.
    image.cells = {{NameHash("Audio"), "{\"a\":\"\xE2\x82\xAC \xF0\x9F\x98\x80\"}", true},
                   {-7, std::string(70000, 'j'), false},
                   {0, "", true},
                   {NameHash("Input"), std::nullopt, true}};
    image.capacity = 8;
    image.version = 11;
    std::vector<StoredCell> read;
    std::string error;
    ASSERT_TRUE(SaveStream::Read(Written(image), read, error)) << error;
    ASSERT_EQ(read.size(), image.cells.size());
    for (size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ(read[k].hash, image.cells[k].hash);
        EXPECT_EQ(read[k].json, image.cells[k].json) << "cell " << k;
    }
}

TEST(SaveStream, ListGrowsAsStoredFilesExpect) {
    // Loaded with one cell, then two appended: capacity 4, three references and one null.
    SaveDatabase database = SaveDatabase::FromStoredCells({{NameHash("Audio"), "{\"value\":1}", true}});
    database.Init();
    database.GetSave("Stage", &MakeRecord<Rec>);
    database.GetSave("Input", &MakeRecord<Rec>);
    database.Flush();
    SaveStreamImage image = database.StreamImage();
    EXPECT_EQ(image.capacity, 4);
    EXPECT_EQ(image.version, 2);
    std::vector<uint8_t> bytes = Written(image);
    Bytes tail = CellArray(8, 4, Refs({5, 6, 7}).Null()).Add(End());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<ptrdiff_t>(tail.data.size()), bytes.end()),
              tail.data);

    // Loading again fits the capacity to the cells: no spare slots and a change count of 0.
    std::vector<StoredCell> cells;
    std::string error;
    ASSERT_TRUE(SaveStream::Read(bytes, cells, error)) << error;
    SaveDatabase reloaded = SaveDatabase::FromStoredCells(cells);
    reloaded.Init();
    EXPECT_EQ(reloaded.StreamImage().capacity, 3);
    EXPECT_EQ(reloaded.StreamImage().version, 0);
}

// Order in the stream is free as long as ids resolve. The cell with id 12 can be reached only
// through the list, so a result of two cells proves that the list's contents are not used.
TEST(SaveStream, ReadsForwardReferencesAndIgnoresTheList) {
    Bytes b = Header();
    b.Add(LibraryRecord());
    b.Add(DatabaseRecord(Bytes().Ref(3)));
    // The list disagrees with saveCells: it holds one other cell.
    b.Add(ListRecord(30, 1, 7));
    b.Add(CellArray(30, 2, Refs({12}).Null()));
    // saveCells refers to cells written after it.
    b.Add(CellArray(3, 2, Refs({10, 11})));
    // A JSON text given as a reference to a string written later.
    b.Add(CellRecord(10, NameHash("Audio"), Bytes().Ref(40), true));
    // Written out by hand because CellWithId always refers to the class data of object 5, while
    // here object 10 carries it.
    b.Add(Bytes().B({1}).I(11).I(10).I(NameHash("Stage")).String(41, "{\"b\":2}").B({0}));
    b.Add(Bytes().B({1}).I(12).I(10).I(NameHash("Input")).Null().B({0}));
    b.Add(Bytes().String(40, "{\"a\":1}"));
    b.Add(End());

    std::vector<StoredCell> cells;
    std::string error;
    ASSERT_TRUE(SaveStream::Read(b.data, cells, error)) << error;
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].hash, NameHash("Audio"));
    EXPECT_EQ(cells[0].json, "{\"a\":1}");
    EXPECT_EQ(cells[1].hash, NameHash("Stage"));
    EXPECT_EQ(cells[1].json, "{\"b\":2}");
}

TEST(SaveStream, ASpareRunLongerThanTheFileAllocatesNothingForIt) {
    // The list claims 2^31 - 1 slots, nearly all of them one null run: cheap to read, never built.
    Bytes b = Header();
    b.Add(LibraryRecord()).Add(DatabaseRecord(Bytes().Ref(3)));
    b.Add(CellArray(3, 1, Refs({5}))).Add(ListRecord(6, 1, 1));
    b.Add(CellRecord(5, 42, Bytes().Null(), true));
    // One reference and a run of 0x7FFFFFFE nulls add up to exactly the claimed 0x7FFFFFFF slots,
    // so the array is consistent and has to be accepted.
    b.Add(CellArray(6, 0x7FFFFFFF, Refs({5}).B({14}).I(0x7FFFFFFE))).Add(End());
    std::vector<StoredCell> cells;
    std::string error;
    ASSERT_TRUE(SaveStream::Read(b.data, cells, error)) << error;
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_FALSE(cells[0].json.has_value());
}

TEST(SaveStream, RejectsDamagedStreamsWithTheirOwnMessage) {
    Bytes valid = OneCellStream();
    // The end record is a single byte, so dropping the last byte leaves a stream to which a bad
    // record can be added before a new end.
    auto withoutEnd = [&] {
        Bytes b;
        b.data.assign(valid.data.begin(), valid.data.end() - 1);
        return b;
    };
    // Everything up to the saveCells array, for cases that replace what follows.
    auto start = [](const Bytes& saveCellsValue = Bytes().Ref(3)) {
        return Header().Add(LibraryRecord()).Add(DatabaseRecord(saveCellsValue)).Add(ListRecord(3, 0, 0));
    };
    // The usual list and an empty saveCells array, for cases whose fault lies in the header or the
    // database record.
    const Bytes rest = ListRecord(3, 0, 0).Add(CellArray(3, 0, Bytes()));
    struct Case {
        const char* name;
        Bytes stream;
        const char* message;
    };
    // In the truncated case, 89 bytes of header and library come first, so a cut at 200 falls
    // inside the database record. Prefix bytes carry seven bits each: four FF and 0F give 2^32 -
    // 1, too large for a signed length, while a last byte of 07 gives 2147483647, a legal length
    // that the stream cannot fill. The null runs overshoot by one slot: one reference and two
    // nulls for length 2, and 301 nulls for length 300.
    const Case cases[] = {
        {"empty", Bytes(), "empty"},
        {"no header", Bytes().B({11}), "not a header"},
        {"other version", Header(1, 2).Add(End()), "format version 2.0"},
        {"truncated", Bytes{std::vector<uint8_t>(valid.data.begin(), valid.data.begin() + 200)},
         "ends early"},
        {"no end", withoutEnd(), "ends before its end record"},
        {"unknown record", withoutEnd().B({0x20}).Add(End()), "unknown record type 32"},
        {"top-level null", withoutEnd().Null().Add(End()), "outside any object"},
        {"six-byte length", withoutEnd().B({6}).I(50).B({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).Add(End()),
         "longer than 5 bytes"},
        {"length past 31 bits", withoutEnd().B({6}).I(50).B({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).Add(End()),
         "negative or oversized"},
        {"length past the stream", withoutEnd().B({6}).I(50).B({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).Add(End()),
         "claims 2147483647 bytes"},
        {"negative member count", withoutEnd().B({5}).I(50).T("X").I(-1).Add(End()),
         "negative or oversized count"},
        {"oversized member count", withoutEnd().B({5}).I(50).T("X").I(1 << 30).Add(End()),
         "negative or oversized count"},
        {"negative array length", start().Add(CellArray(3, -1, Bytes())).Add(End()), "negative length"},
        {"null run past the array", start().Add(CellArray(3, 2, Refs({5}).B({13, 2}))).Add(End()),
         "does not fit"},
        {"long null run past the array", start().Add(CellArray(3, 300, Bytes().B({14}).I(301))).Add(End()),
         "does not fit"},
        {"null run for a member",
         Header().Add(LibraryRecord()).Add(DatabaseRecord(Bytes().B({13, 2}))).Add(End()), "single member"},
        {"duplicate id",
         start()
             .Add(CellArray(3, 1, Refs({5})))
             .Add(CellRecord(5, 1, Bytes().String(5, "{}"), true))
             .Add(End()),
         "used twice"},
        {"unknown reference", start().Add(CellArray(3, 1, Refs({99}))).Add(End()), "which the stream lacks"},
        {"cycle", start().Add(CellArray(3, 1, Refs({7}))).Add(CellArray(7, 1, Refs({3}))).Add(End()),
         "refers back"},
        {"text for a cell", start().Add(CellArray(3, 1, Refs({6}))).Add(Bytes().String(6, "{}")).Add(End()),
         "where a cell is expected"},
        {"null cell", start().Add(CellArray(3, 1, Bytes().Null())).Add(End()), "saveCells[0] is null"},
        {"unknown class metadata",
         start().Add(CellArray(3, 1, Bytes().B({1}).I(5).I(77).I(1).Null().B({0}))).Add(End()),
         "no earlier record described"},
        {"other root class",
         Header()
             .Add(LibraryRecord())
             .Add(DatabaseRecord(Bytes().Ref(3), "Some.Other.Thing"))
             .Add(rest)
             .Add(End()),
         "not a save database"},
        {"root missing",
         Header(9).Add(LibraryRecord()).Add(DatabaseRecord(Bytes().Ref(3))).Add(rest).Add(End()),
         "root object 9 is missing"},
        {"no saveCells member",
         Header()
             .Add(LibraryRecord())
             .Add(DatabaseRecord(Bytes().Ref(3), DatabaseClass, "cells"))
             .Add(rest)
             .Add(End()),
         "no saveCells"},
        {"null saveCells",
         Header().Add(LibraryRecord()).Add(DatabaseRecord(Bytes().Null())).Add(rest).Add(End()),
         "no saveCells"},
        {"json is an array",
         start()
             .Add(CellArray(3, 1, Refs({5})))
             .Add(CellRecord(5, 1, Bytes().Ref(8), true))
             .Add(CellArray(8, 0, Bytes()))
             .Add(End()),
         "json is an array"},
    };
    for (const Case& c : cases) {
        // The leftover cell shows that a failed read also empties the output, so a caller never
        // sees cells from an earlier load.
        std::vector<StoredCell> cells{{1, "left over", true}};
        std::string error;
        EXPECT_FALSE(SaveStream::Read(c.stream.data, cells, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(cells.empty()) << c.name;
    }
    std::vector<StoredCell> cells;
    std::string error;
    // The undamaged base must read, otherwise the cases built on it could fail for a reason of
    // their own.
    EXPECT_TRUE(SaveStream::Read(valid.data, cells, error)) << error;
}

namespace {

// A text with its 7-bit length prefix, however long.
Bytes LengthPrefixed(std::string_view text) {
    Bytes b;
    auto length = static_cast<uint32_t>(text.size());
    // Writes seven bits at a time, low bits first, and sets the top bit while more follow. For 200
    // the first unit is 0x48 with 1 left over, giving C8, then 01. The loop runs at least once, so
    // an empty text still gets its zero byte.
    do {
        uint8_t unit = length & 0x7F;
        length >>= 7;
        b.B({uint8_t(length ? unit | 0x80 : unit)});
    } while (length);
    return std::move(b.Raw(text));
}

} // namespace

TEST(SaveStream, TheSixMetaRecordsAreCellsOfTheSameStream) {
    using namespace Quellhorn::Meta::Records;
    using namespace Quellhorn::Meta::Session;
    // Each record is brought into a state that differs from its defaults, so the texts below show
    // real values. For example, 9 talent points less the cost of 3 leave 6.
    RunSessionSave run;
    run.TryAddRelic("glass_soul", 3);
    run.TryAddRelic("time_shard", 3);
    run.comboBurstCount = 4;
    run.rerollsRemaining = 2;
    run.adReviveUsed = true;
    run.CaptureSessionContext(RunMode::DailyChallenge, DifficultyTier::Normal, 0, -764374771, true);
    run.TakeUncreditedKills(12);
    LifetimeStatsSave lifetime;
    lifetime.AddKills(120);
    lifetime.IncrementRunsFailed();
    lifetime.UpdateEndlessLoopsBest(3);
    DailyChallengeSave daily;
    daily.RecordScore("20260101", 345);
    CodexSave codex;
    codex.DiscoverRelic("glass_soul");
    codex.MarkFirstCombo();
    TalentTreeSave talents;
    talents.AddPoints(9);
    talents.TryUnlock("talent_reroll", 3);
    TutorialSave tutorial;
    tutorial.lastStepIndex = 2;

    // The records' texts, key for key in declaration order.
    const std::pair<const char*, std::string> cells[] = {
        {RunSessionSave::SAVE_NAME,
         "{\"activeRelicIds\":[\"glass_soul\",\"time_shard\"],\"comboBurstCount\":4,\"banishUsed\":false,"
         "\"rerollsRemaining\":2,\"adReviveUsed\":true,\"upgradeReviveUsed\":false,\"phoenixReviveUsed\":false,"
         "\"hasSessionContext\":true,\"runMode\":1,\"difficulty\":1,\"endlessLoopCount\":0,"
         "\"dailySeed\":-764374771,\"isDailyScoredRun\":true,\"lifetimeKillsCredited\":12}"},
        {LifetimeStatsSave::SAVE_NAME,
         "{\"totalEnemiesKilled\":120,\"totalRunsCompleted\":0,\"totalRunsFailed\":1,\"endlessLoopsBest\":3,"
         "\"dailyStreak\":0,\"lastDailyDate\":\"\"}"},
        {DailyChallengeSave::SAVE_NAME, "{\"lastScoredDate\":\"20260101\",\"bestDailyScore\":345,\"todayBestScore\":345}"},
        {CodexSave::SAVE_NAME,
         "{\"discoveredEvolutions\":[],\"discoveredRelics\":[\"glass_soul\"],\"discoveredFirstCombo\":true}"},
        {TalentTreeSave::SAVE_NAME, "{\"unlockedNodeIds\":[\"talent_reroll\"],\"talentPoints\":6}"},
        {TutorialSave::SAVE_NAME, "{\"completed\":false,\"lastStepIndex\":2}"},
    };
    // The same literals serve twice: here as the expected output of the records, and below as the
    // contents of the cells. Their order must match the order of these checks.
    EXPECT_EQ(Quellhorn::Engine::Json::ToText(run), cells[0].second);
    EXPECT_EQ(Quellhorn::Engine::Json::ToText(lifetime), cells[1].second);
    EXPECT_EQ(Quellhorn::Engine::Json::ToText(daily), cells[2].second);
    EXPECT_EQ(Quellhorn::Engine::Json::ToText(codex), cells[3].second);
    EXPECT_EQ(Quellhorn::Engine::Json::ToText(talents), cells[4].second);
    EXPECT_EQ(Quellhorn::Engine::Json::ToText(tutorial), cells[5].second);

    // Seven cells with capacity 8: cells 5 to 11, list array 12, texts 13 to 19, and one null at
    // the end of the list array.
    SaveStreamImage image;
    image.cells.push_back({NameHash("Stage"), "{}", true});
    for (const auto& [name, json] : cells)
        image.cells.push_back({NameHash(name), json, true});
    image.capacity = 8;
    image.version = 7;

    // The same record sequence as every save: the first cell names the class, the others refer to
    // it, and each JSON text takes the next free id after the cells.
    Bytes expected = Header();
    expected.Add(LibraryRecord()).Add(DatabaseRecord(Bytes().Ref(3)));
    expected.Add(CellArray(3, 7, Refs({5, 6, 7, 8, 9, 10, 11})));
    expected.Add(ListRecord(12, 7, 7));
    expected.Add(CellRecord(5, NameHash("Stage"), Bytes().String(13, "{}"), true));
    // Both counters start one past the first cell and its text, which have the ids 5 and 13 and
    // are written in full above.
    int32_t id = 6, textId = 14;
    for (const auto& [name, json] : cells)
        expected.Add(CellWithId(id++, NameHash(name), Bytes().B({6}).I(textId++).Add(LengthPrefixed(json)), true));
    // Capacity 8 with seven references leaves a single spare slot, hence one plain null and no run
    // record.
    expected.Add(CellArray(12, 8, Refs({5, 6, 7, 8, 9, 10, 11}).Null()));
    expected.Add(End());
    EXPECT_EQ(Written(image), expected.data);
}
