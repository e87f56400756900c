/*
 * Converts a list of saved cells to and from the .NET binary serialization format. Writing lays
 * the records down in one go, with object ids worked out beforehand so that references can point
 * forward. Reading goes over the bytes several times: a first pass checks the records and notes
 * class descriptions and object offsets, then the offsets are sorted by id, references are
 * checked, and only then are cells copied out. Later passes re-read objects from the bytes through
 * cursors, so the passes must run in that order and the input must stay in place throughout.
 */
#include "core/save/SaveStream.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace Quellhorn::Core::Save {

namespace {

constexpr std::string_view LibraryName = "GameScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The reader compares this name with the root's class. Cells are recognised by their "hash" and
// "json" members instead, and the library name is skipped unread.
constexpr std::string_view DatabaseClass = "Quellhorn.Core.Save.SaveDatabase";
constexpr std::string_view CellClass = "Quellhorn.Core.Save.SaveCell";
constexpr std::string_view CellArrayClass = "Quellhorn.Core.Save.SaveCell[]";
constexpr std::string_view ListClass =
    "System.Collections.Generic.List`1[[Quellhorn.Core.Save.SaveCell, GameScripts, "
    "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";
// Library ids come from the same number range as object ids, so Write gives its objects 1, 3, 4
// and 5 upwards and leaves 2 out.
constexpr int32_t LibraryId = 2;

// These numbers are the bytes that open each record in the stream, so changing one breaks both
// reading and writing of existing saves.
enum class RecordType : uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
};

// The declared type of a member or array element. It decides what extra type information follows
// in the class description, and whether the value is stored raw (Primitive) or as a record of its
// own.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Bytes of a primitive value, or 0 for kinds a save stream never holds.
size_t PrimitiveSize(uint8_t type) {
    switch (static_cast<PrimitiveType>(type)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    // Char, Decimal and unlisted numbers end up here. ReadTypeInfo takes the 0 as a refusal, so
    // Skip is never asked to step over a value of unknown width.
    default:
        return 0;
    }
}

// ---- Writing ----

class Output {
public:
    // Keeps a reference to the vector, which therefore has to outlive this object; bytes are
    // appended after whatever it already holds.
    explicit Output(std::vector<uint8_t>& target) : bytes(target) {}

    void Byte(uint8_t value) { bytes.push_back(value); }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Type(BinaryType type) { Byte(static_cast<uint8_t>(type)); }
    // Lowest byte first, whatever the host's byte order: 300 becomes 2C 01 00 00. The value goes
    // through an unsigned type so that negative numbers shift predictably, with -1 giving four FF
    // bytes.
    void Int32(int32_t value) {
        auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<uint8_t>(bits >> shift));
    }
    // A length-prefixed UTF-8 text; its byte count must fit the format's 31 bits.
    bool Text(std::string_view text, std::string& error) {
        // The check comes before any byte is written, so a refused text leaves the output as it
        // was.
        if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            error = fmt::format("a text of {} bytes is too long for the save file", text.size());
            return false;
        }
        // The length goes out seven bits at a time, lowest first, with the high bit set on each
        // byte that has a successor. 300 gives AC 02: its low seven bits are 2C, marked to AC, and
        // 300 >> 7 is 2. Testing at the end of the loop makes an empty text still write its single
        // 0 byte.
        auto length = static_cast<uint32_t>(text.size());
        do {
            uint8_t group = length & 0x7F;
            length >>= 7;
            Byte(length ? group | 0x80 : group);
        } while (length);
        bytes.insert(bytes.end(), text.begin(), text.end());
        return true;
    }
    void Reference(int32_t id) {
        Record(RecordType::MemberReference);
        Int32(id);
    }

private:
    std::vector<uint8_t>& bytes;
};

// A one-dimensional array of cells with `length` slots, the first `count` referring to cells 5 on.
void WriteCellArray(Output& out, int32_t id, int32_t length, int32_t count, std::string& error) {
    // The caller must keep `count` at or below `length`, otherwise more references than slots are
    // written. The fields follow the order in which OpenArray reads them.
    out.Record(RecordType::BinaryArray);
    out.Int32(id);
    out.Byte(0); // single
    out.Int32(1);
    out.Int32(length);
    out.Type(BinaryType::Class);
    out.Text(CellClass, error);
    out.Int32(LibraryId);
    for (int32_t k = 0; k < count; ++k)
        out.Reference(5 + k);
    // Unfilled slots must still be accounted for, and the shortest record that can say so is used.
    // Length 8 with 3 cells leaves 5, written as a two-byte run; length 300 with 3 cells leaves
    // 297, which no longer fits a byte and takes a 32-bit count. With no spare slots nothing is
    // written.
    int32_t spare = length - count;
    if (spare == 1) {
        out.Record(RecordType::ObjectNull);
    } else if (spare >= 2 && spare <= 255) {
        out.Record(RecordType::ObjectNullMultiple256);
        out.Byte(static_cast<uint8_t>(spare));
    } else if (spare >= 256) {
        out.Record(RecordType::ObjectNullMultiple);
        out.Int32(spare);
    }
}

// ---- Reading ----

// Ceilings far above anything the game writes (three classes of three members, a few dozen cells),
// so that a hostile stream cannot make the reader hold more than a small multiple of its bytes.
constexpr size_t MaxClasses = 256;
// Applies to a single class; ReadClass also holds the claimed count against the bytes left.
constexpr size_t MaxMembers = 4096;
// Counts array slots, so a cell listed twice counts twice.
constexpr size_t MaxReadCells = 65536;

// What a class record says about its members, kept by the id of the record that described it.
struct ClassInfo {
    // The three vectors below run in parallel, one entry per member in stream order. This order is
    // also that of the values in each object of the class.
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<uint8_t> memberTypes;
    // The primitive type of each primitive member (0 for others).
    std::vector<uint8_t> primitiveTypes;
    // Indices of the cell members "hash" and "json": -2 until looked up, -1 when missing.
    int32_t hashMember = -2;
    int32_t jsonMember = -2;
};

// One member value or array slot run, as it is read; never kept.
struct Value {
    // An object written in place is reported as a Reference to its own id, so callers need not
    // care whether an object stands inline or elsewhere in the stream.
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    uint8_t primitiveType = 0;
    // An Int32 or Boolean primitive's value; the id of the object referred to.
    int32_t number = 0;
    // Array slots this value stands for (null runs), 1 otherwise.
    int32_t count = 1;
};

// An object of the stream: its id and where its record starts. Everything else is read again
// from the bytes when needed, so the reader keeps eight bytes per object whatever it holds.
struct ObjectEntry {
    int32_t id;
    // Thirty-two bits are enough because Reader::Read refuses larger streams before any offset is
    // stored.
    uint32_t start;
};

enum class ObjectKind : uint8_t { Class, String, Array };

const char* KindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Class:
        return "an object";
    case ObjectKind::String:
        return "a text";
    case ObjectKind::Array:
        return "an array";
    }
    return "?";
}

// The walk over one object's values: its members in class order, or its array slots.
struct Cursor {
    // Each walk has its own offset, which Next loads into the reader's shared `position` and saves
    // again. This lets several walks be under way at once, as when cells are read in the middle of
    // the array that lists them.
    uint32_t position = 0;
    // Members or array slots not read yet.
    int32_t left = 0;
    // An index into the reader's `classes`, meaningful only when `kind` is Class; MaxClasses keeps
    // it well inside 16 bits.
    uint16_t classIndex = 0;
    ObjectKind kind = ObjectKind::Class;
    // Inline nesting level of the object being walked; objects inside its values are opened one
    // level deeper.
    uint8_t depth = 0;
};

// Parses one stream, once: `position` and the tables are not reset between calls to Read. The
// reading helpers return false after recording a message through Fail, so callers only pass the
// failure up.
class Reader {
public:
    // Holds a view and not a copy, so the caller's bytes must stay alive and unchanged until Read
    // returns.
    explicit Reader(std::span<const uint8_t> input) : bytes(input) {}

    bool Read(std::vector<StoredCell>& cells) {
        if (bytes.size() > std::numeric_limits<uint32_t>::max())
            return Fail("the stream is larger than 4 GB");
        // No object record is shorter than six bytes, so this never grows; pages never filled are
        // never backed by memory.
        objects.reserve(bytes.size() / 6);
        // The order of the steps matters. ReadRecords fills `objects` and `classes`, IndexObjects
        // sorts `objects` so that Find can search it, and CheckReferences proves that each
        // reference has a target, which lets ReadCells use Find's result for a reference without
        // testing it.
        int32_t rootId = 0;
        if (!ReadHeader(rootId) || !ReadRecords() || !IndexObjects() || !CheckReferences())
            return false;
        return ReadCells(rootId, cells);
    }

    std::string error;

private:
    // Nesting of objects written inline in other objects' values; real saves use at most one level.
    static constexpr int MaxDepth = 32;

    bool Fail(std::string message) {
        // The first message wins. The innermost step knows the exact cause, and a more general
        // complaint from a caller must not cover it up.
        if (error.empty())
            error = std::move(message);
        return false;
    }
    // Cannot wrap below zero, because `position` only moves forward after a bounds check or
    // returns to an offset already reached.
    size_t Remaining() const { return bytes.size() - position; }

    bool Byte(uint8_t& value) {
        if (Remaining() < 1)
            return Fail(fmt::format("the stream ends early at byte {}", position));
        value = bytes[position++];
        return true;
    }
    bool Int32(int32_t& value) {
        if (Remaining() < 4)
            return Fail(fmt::format("the stream ends early at byte {}", position));
        // Puts the number together byte by byte, lowest first, which works at unaligned offsets
        // and on hosts of either byte order.
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(bytes[position + i]) << (8 * i);
        position += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Skip(size_t count) {
        // Comparing with the bytes left, and not adding to `position` first, keeps a huge count
        // from overflowing.
        if (Remaining() < count)
            return Fail(fmt::format("the stream ends early at byte {}", position));
        position += count;
        return true;
    }
    // A length-prefixed text, seen in place: `text` points into the stream.
    bool Text(std::string_view& text) {
        // Kept for the messages, which should name the place where the length begins and not where
        // reading stopped.
        size_t start = position;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5)
                return Fail(fmt::format("a text length at byte {} is longer than 5 bytes", start));
            uint8_t group = 0;
            if (!Byte(group))
                return false;
            // Undoes the grouping of Output::Text: AC 02 gives 2C, then 2 << 7 = 256, together
            // 300.
            length |= static_cast<uint32_t>(group & 0x7F) << (7 * i);
            // Four groups carry 28 bits, so a fifth may add only three more to stay within 31; a
            // last byte above 07 is refused. A fifth byte with its high bit set passes here and is
            // caught by the next turn's limit.
            if (i == 4 && group > 0x07 && !(group & 0x80))
                return Fail(fmt::format("a text length at byte {} is negative or oversized", start));
            if (!(group & 0x80))
                break;
        }
        if (length > Remaining())
            return Fail(fmt::format("a text at byte {} claims {} bytes but only {} remain", start, length,
                                    Remaining()));
        // No copy is made and the bytes are not checked to be valid UTF-8. The view lasts as long
        // as the input does.
        text = std::string_view(reinterpret_cast<const char*>(bytes.data() + position), length);
        position += length;
        return true;
    }
    bool SkipText() {
        std::string_view ignored;
        return Text(ignored);
    }

    bool ReadHeader(int32_t& rootId) {
        uint8_t type = 0;
        int32_t headerId = 0, major = 0, minor = 0;
        if (bytes.empty())
            return Fail("the stream is empty");
        if (!Byte(type))
            return false;
        if (type != static_cast<uint8_t>(RecordType::SerializationHeader))
            return Fail(fmt::format("the stream starts with record type {}, not a header", type));
        // The header id is read to get past it but not checked; the root id is resolved much
        // later, in ReadCells.
        if (!Int32(rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor))
            return false;
        if (major != 1 || minor != 0)
            return Fail(fmt::format("the stream is of format version {}.{}, not 1.0", major, minor));
        return true;
    }

    // The first pass: every record is checked and every object's start noted.
    bool ReadRecords() {
        for (;;) {
            size_t start = position;
            uint8_t type = 0;
            if (Remaining() == 0)
                return Fail("the stream ends before its end record");
            if (!Byte(type))
                return false;
            switch (static_cast<RecordType>(type)) {
            // Reading stops here, so bytes after the end record are not looked at.
            case RecordType::MessageEnd:
                return true;
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                    return false;
                break;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray: {
                int32_t id = 0;
                // The type byte has already been consumed, so ReadObject is given `start` and goes
                // back to it. Depth 0 marks an object that stands by itself and not inside
                // another's value.
                if (!ReadObject(start, 0, true, id))
                    return false;
                break;
            }
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                return Fail(fmt::format("record type {} at byte {} stands outside any object", type, start));
            default:
                return Fail(fmt::format("unknown record type {} at byte {}", type, start));
            }
        }
    }

    bool ReadLibrary() {
        int32_t id = 0;
        // The id and name are stepped over and not kept; class descriptions that name a library
        // are not checked against them.
        return Int32(id) && SkipText();
    }

    // Reads the whole object record at `start` (its type byte) and leaves `position` after it. On
    // the first pass (`first`) its class description is kept and its start noted; later passes
    // only step over it.
    bool ReadObject(size_t start, int depth, bool first, int32_t& id) {
        // Works from any current position, because the record's start is given explicitly.
        position = start;
        Cursor cursor;
        if (!Open(depth, first, cursor, id))
            return false;
        // The values are read for their side effects: they are validated, inline objects get
        // registered on the first pass, and `position` ends up behind the last one.
        Value value;
        bool more = true;
        while (more)
            if (!Next(cursor, first, value, more))
                return false;
        // Done after the values, so an inline object enters the list before the one that contains
        // it. The list is therefore in no useful id order until IndexObjects sorts it.
        if (first)
            objects.push_back({id, static_cast<uint32_t>(start)});
        return true;
    }

    // Reads the head of the object record at `position` and sets `cursor` at its first value.
    bool Open(int depth, bool first, Cursor& cursor, int32_t& id) {
        // Inline objects recurse through ReadObject, Next and ReadSlot, so this limit bounds the
        // call stack. Depths 0 to 32 pass and 33 fails, which also guarantees that the depth fits
        // the cursor's single byte.
        if (depth > MaxDepth)
            return Fail("objects are nested too deeply");
        uint8_t type = 0;
        if (!Byte(type))
            return false;
        cursor.depth = static_cast<uint8_t>(depth);
        switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryObjectString:
            cursor.kind = ObjectKind::String;
            // The text is consumed here, as a string has no values to walk. `left` stays 0 and the
            // cursor's position unset, and Next returns before using it.
            return Int32(id) && SkipText();
        case RecordType::BinaryArray:
            cursor.kind = ObjectKind::Array;
            return OpenArray(cursor, id);
        case RecordType::ClassWithId: {
            int32_t metadataId = 0;
            if (!Int32(id) || !Int32(metadataId))
                return false;
            // A class becomes known as soon as its description is read, before its first object's
            // values, so an object nested in those values may already name it.
            auto found = classIds.find(metadataId);
            if (found == classIds.end())
                return Fail(fmt::format(
                    "object {} names class metadata {}, which no earlier record described", id, metadataId));
            cursor.classIndex = found->second;
            break;
        }
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            if (!ReadClass(static_cast<RecordType>(type), first, cursor, id))
                return false;
            break;
        default:
            return Fail(fmt::format("record type {} at byte {} is no object", type, position - 1));
        }
        cursor.kind = ObjectKind::Class;
        cursor.left = static_cast<int32_t>(classes[cursor.classIndex].memberTypes.size());
        // Set only once the whole head is consumed, so that the first Next starts at the first
        // member's value.
        cursor.position = static_cast<uint32_t>(position);
        return true;
    }

    bool ReadClass(RecordType type, bool first, Cursor& cursor, int32_t& id) {
        // Built afresh on each pass, since the description has to be parsed anyway to find where
        // it ends. Only the first pass keeps the result.
        ClassInfo info;
        std::string_view name;
        int32_t memberCount = 0;
        if (!Int32(id) || !Text(name) || !Int32(memberCount))
            return false;
        info.name = name;
        // Every member costs at least a name byte and a type byte, so larger counts are lies.
        if (memberCount < 0 || static_cast<size_t>(memberCount) > Remaining() / 2 ||
            static_cast<size_t>(memberCount) > MaxMembers)
            return Fail(fmt::format("class {} claims {} members, a negative or oversized count", info.name,
                                    memberCount));
        auto count = static_cast<size_t>(memberCount);
        info.memberNames.resize(count);
        info.memberTypes.resize(count);
        info.primitiveTypes.resize(count, 0);
        for (std::string& member : info.memberNames) {
            std::string_view text;
            if (!Text(text))
                return false;
            member = text;
        }
        // The layout is by column: all names, then all type bytes, then the extra type information
        // of those members that have some. Reading member by member would misread the stream.
        for (uint8_t& memberType : info.memberTypes)
            if (!Byte(memberType))
                return false;
        for (size_t m = 0; m < count; ++m)
            if (!ReadTypeInfo(info.memberTypes[m], info.primitiveTypes[m], info.name))
                return false;
        if (type == RecordType::ClassWithMembersAndTypes) {
            int32_t library = 0;
            if (!Int32(library))
                return false;
        }
        // The class was stored on the first pass, and later passes only run if that pass
        // succeeded, so `at` finds the id. Storing it again would be refused as a duplicate.
        if (!first) {
            cursor.classIndex = classIds.at(id);
            return true;
        }
        if (classes.size() == MaxClasses)
            return Fail(fmt::format("the stream describes more than {} classes", MaxClasses));
        // Catches two class descriptions with the same id early. Clashes that involve other kinds
        // of object come to light in IndexObjects.
        if (!classIds.emplace(id, static_cast<uint16_t>(classes.size())).second)
            return Fail(fmt::format("object id {} is used twice", id));
        cursor.classIndex = static_cast<uint16_t>(classes.size());
        classes.push_back(std::move(info));
        return true;
    }

    bool ReadTypeInfo(uint8_t type, uint8_t& primitive, const std::string& owner) {
        // Consumes exactly what follows for this type: a byte for primitives, a name for system
        // classes, a name and library id for other classes, nothing for the rest. One byte too few
        // or too many would shift everything after it. Unlisted types fall out of the switch into
        // the failure below.
        switch (static_cast<BinaryType>(type)) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!Byte(primitive))
                return false;
            if (PrimitiveSize(primitive) == 0)
                return Fail(fmt::format("class {} has a member of primitive type {}, which saves never hold",
                                        owner, primitive));
            return true;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return true;
        case BinaryType::SystemClass:
            return SkipText();
        case BinaryType::Class: {
            int32_t library = 0;
            return SkipText() && Int32(library);
        }
        }
        return Fail(fmt::format("class {} has a member of unknown type {}", owner, type));
    }

    bool OpenArray(Cursor& cursor, int32_t& id) {
        uint8_t arrayType = 0, elementType = 0, primitive = 0;
        int32_t rank = 0, length = 0;
        if (!Int32(id) || !Byte(arrayType) || !Int32(rank))
            return false;
        // Other array forms store further fields before the element type, which this reader does
        // not parse.
        if (arrayType != 0 || rank != 1)
            return Fail(fmt::format("array {} is not a single one-dimensional array", id));
        if (!Int32(length) || !Byte(elementType))
            return false;
        if (length < 0)
            return Fail(fmt::format("array {} has a negative length {}", id, length));
        // ReadSlot expects each slot to begin with a record type byte, which raw primitive
        // elements do not have.
        if (elementType == static_cast<uint8_t>(BinaryType::Primitive) ||
            elementType == static_cast<uint8_t>(BinaryType::PrimitiveArray))
            return Fail(fmt::format("array {} holds primitives, which saves never do", id));
        if (!ReadTypeInfo(elementType, primitive, fmt::format("array {}", id)))
            return false;
        // The length is not held against the bytes left, because a null run of five bytes can
        // stand for millions of slots. It serves as a countdown here, and no memory is set aside
        // for it.
        cursor.left = length;
        cursor.position = static_cast<uint32_t>(position);
        return true;
    }

    // Reads the value at `cursor` and moves it on; `more` turns false, with no value read, once
    // the object has none left.
    bool Next(Cursor& cursor, bool first, Value& value, bool& more) {
        more = cursor.kind != ObjectKind::String && cursor.left > 0;
        if (!more)
            return true;
        // Nested reads and other walks move the shared `position`, so it is restored from the
        // cursor each time.
        position = cursor.position;
        // Clears what the previous value left behind, above all a null run's `count`, which would
        // otherwise be subtracted again.
        value = Value();
        if (cursor.kind == ObjectKind::Array) {
            if (!ReadSlot(cursor.depth, true, cursor.left, first, value))
                return false;
            // A null run uses up several slots at once: with 8 left, a run of 5 leaves 3. ReadSlot
            // has checked that the run fits, so this does not fall below zero.
            cursor.left -= value.count;
        } else {
            const ClassInfo& info = classes[cursor.classIndex];
            // Derived from the countdown: of 3 members with 3 left comes member 0, with 1 left
            // member 2.
            const size_t member = info.memberTypes.size() - static_cast<size_t>(cursor.left);
            if (info.memberTypes[member] == static_cast<uint8_t>(BinaryType::Primitive)) {
                if (!ReadPrimitive(info.primitiveTypes[member], value))
                    return false;
            } else if (!ReadSlot(cursor.depth, false, 0, first, value)) {
                // On the first pass ReadSlot may meet a new class inline and grow `classes`, which
                // can leave `info` dangling. It must not be used after this call.
                return false;
            }
            --cursor.left;
        }
        cursor.position = static_cast<uint32_t>(position);
        return true;
    }

    bool ReadPrimitive(uint8_t primitive, Value& value) {
        value.kind = Value::Kind::Primitive;
        value.primitiveType = primitive;
        // Only Int32 and Boolean values are kept; the others are stepped over by their width,
        // which ReadTypeInfo has already found to be nonzero.
        if (primitive == static_cast<uint8_t>(PrimitiveType::Int32))
            return Int32(value.number);
        if (primitive == static_cast<uint8_t>(PrimitiveType::Boolean)) {
            uint8_t flag = 0;
            if (!Byte(flag))
                return false;
            value.number = flag;
            return true;
        }
        return Skip(PrimitiveSize(primitive));
    }

    // Reads one non-primitive value: a reference, a null (a run of them inside arrays, never
    // longer than the `slotsLeft` it must fit), or an object written in place.
    bool ReadSlot(int depth, bool inArray, int64_t slotsLeft, bool first, Value& value) {
        for (;;) {
            size_t start = position;
            uint8_t type = 0;
            if (!Byte(type))
                return false;
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                    return false;
                // A library record may come before a value without being one, so the loop goes on
                // to the next record. Each turn consumes bytes, so it ends with the stream at the
                // latest.
                continue;
            case RecordType::MemberReference:
                value.kind = Value::Kind::Reference;
                return Int32(value.number);
            case RecordType::ObjectNull:
                value.kind = Value::Kind::Null;
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!inArray)
                    return Fail(fmt::format("a run of nulls at byte {} stands for a single member", start));
                int32_t count = 0;
                if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) {
                    uint8_t small = 0;
                    if (!Byte(small))
                        return false;
                    count = small;
                } else if (!Int32(count)) {
                    return false;
                }
                // A run of zero or fewer would leave the array's countdown unchanged or make it
                // grow, and one that is too long would push it below zero.
                if (count < 1 || count > slotsLeft)
                    return Fail(fmt::format("a run of {} nulls at byte {} does not fit the {} slots left",
                                            count, start, slotsLeft));
                value.kind = Value::Kind::Null;
                value.count = count;
                return true;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
                value.kind = Value::Kind::Reference;
                // The nested object is read to its end, so `position` is then at the next value;
                // its id becomes this value's `number`.
                return ReadObject(start, depth + 1, first, value.number);
            default:
                return Fail(fmt::format("record type {} at byte {} where a value was expected", type, start));
            }
        }
    }

    // Orders the objects by id for look-ups; an id used twice makes the stream unreadable.
    bool IndexObjects() {
        // Equal ids end up side by side, so comparing neighbours is enough to find a duplicate.
        std::sort(objects.begin(), objects.end(),
                  [](const ObjectEntry& a, const ObjectEntry& b) { return a.id < b.id; });
        for (size_t i = 1; i < objects.size(); ++i)
            if (objects[i].id == objects[i - 1].id)
                return Fail(fmt::format("object id {} is used twice", objects[i].id));
        return true;
    }

    // The index of the object with `id`, or npos.
    size_t Find(int32_t id) const {
        auto found =
            std::lower_bound(objects.begin(), objects.end(), id,
                             [](const ObjectEntry& entry, int32_t wanted) { return entry.id < wanted; });
        // lower_bound gives the first id not below the wanted one, which may be a larger id or the
        // end, hence both tests.
        return found != objects.end() && found->id == id ? static_cast<size_t>(found - objects.begin())
                                                         : std::string::npos;
    }

    ObjectKind KindOf(size_t index) const {
        // Entries are made only for records that Open accepted, so whatever is neither string nor
        // array here is one of the three class forms.
        switch (static_cast<RecordType>(bytes[objects[index].start])) {
        case RecordType::BinaryObjectString:
            return ObjectKind::String;
        case RecordType::BinaryArray:
            return ObjectKind::Array;
        default:
            return ObjectKind::Class;
        }
    }

    bool OpenAt(size_t index, Cursor& cursor) {
        position = objects[index].start;
        int32_t id = 0;
        // Each object is opened at depth 0, even one written inline, since it is now walked by
        // itself. Nested objects thus never come out deeper than the first pass allowed.
        return Open(0, false, cursor, id);
    }

    // Every reference must name an object of the stream, and no object may reach itself.
    bool CheckReferences() {
        Value value;
        bool more = true;
        // Inline objects have entries of their own, so their references are checked when their
        // turn comes and not through the object around them.
        for (size_t index = 0; index < objects.size(); ++index) {
            Cursor cursor;
            if (!OpenAt(index, cursor))
                return false;
            while (Next(cursor, false, value, more) && more)
                if (value.kind == Value::Kind::Reference && Find(value.number) == std::string::npos)
                    return Fail(fmt::format("object {} refers to object {}, which the stream lacks",
                                            objects[index].id, value.number));
            // The loop above stops both at the end of the values and on a failed read; only the
            // recorded message tells the two apart.
            if (!error.empty())
                return false;
        }
        enum : uint8_t { Unseen, Entered, Done };
        // Entered means the object is on the current path, Done that everything reachable from it
        // has been walked. Walking Done objects only once keeps the work bounded when many
        // references share a target.
        std::vector<uint8_t> state(objects.size(), Unseen);
        struct Frame {
            uint32_t index;
            Cursor cursor;
        };
        // Depth-first walk with an explicit stack so no input can exhaust the call stack.
        std::vector<Frame> stack;
        // Each object is tried as a start, so loops among objects that the root does not reach are
        // found too.
        for (size_t startIndex = 0; startIndex < objects.size(); ++startIndex) {
            if (state[startIndex] != Unseen)
                continue;
            Frame root{static_cast<uint32_t>(startIndex), {}};
            if (!OpenAt(startIndex, root.cursor))
                return false;
            state[startIndex] = Entered;
            stack.push_back(root);
            while (!stack.empty()) {
                Frame& frame = stack.back();
                if (!Next(frame.cursor, false, value, more))
                    return false;
                if (!more) {
                    state[frame.index] = Done;
                    stack.pop_back();
                    continue;
                }
                if (value.kind != Value::Kind::Reference)
                    continue;
                // Cannot be npos, because the loop above has resolved each reference in the
                // stream.
                const size_t target = Find(value.number);
                // Meeting an Entered object closes a loop, as when A refers to B and B back to A.
                // Meeting a Done one is normal sharing: Write refers to each cell from both the
                // array and the list's items.
                if (state[target] == Entered)
                    return Fail(fmt::format("object {} refers back to itself through object {}",
                                            objects[target].id, objects[frame.index].id));
                if (state[target] == Unseen) {
                    Frame next{static_cast<uint32_t>(target), {}};
                    if (!OpenAt(target, next.cursor))
                        return false;
                    state[target] = Entered;
                    // Adding a frame may move the stack's storage and invalidate `frame`, so it
                    // comes last and the loop fetches the top again.
                    stack.push_back(next);
                }
            }
        }
        return true;
    }

    // The index of the class member called `name`, or -1; `cached` keeps it for the next object.
    int32_t MemberIndex(const ClassInfo& info, std::string_view name, int32_t& cached) const {
        // The search runs once per class and not once per cell. A missing name is remembered as
        // -1, which differs from the -2 of a name not looked up yet.
        if (cached == -2) {
            auto found = std::find(info.memberNames.begin(), info.memberNames.end(), name);
            cached =
                found == info.memberNames.end() ? -1 : static_cast<int32_t>(found - info.memberNames.begin());
        }
        return cached;
    }

    // The values of the class object at `index` up to member `last`, in member order.
    bool Members(size_t index, int32_t last, std::vector<Value>& values) {
        values.clear();
        Cursor cursor;
        if (!OpenAt(index, cursor))
            return false;
        Value value;
        bool more = true;
        // The size is made signed so that a `last` of -1 reads nothing; compared as unsigned, -1
        // would become a huge number and read all members.
        while (static_cast<int32_t>(values.size()) <= last) {
            if (!Next(cursor, false, value, more))
                return false;
            if (!more)
                break;
            values.push_back(value);
        }
        return true;
    }

    // The text of the string object at `index`, seen in place.
    std::string_view TextOf(size_t index) {
        // Skips the type byte and the four-byte id in front of the length. Text cannot fail here,
        // since the first pass read the same bytes successfully.
        position = objects[index].start + 5;
        std::string_view text;
        Text(text);
        return text;
    }

    bool ReadCells(int32_t rootId, std::vector<StoredCell>& cells) {
        const size_t root = Find(rootId);
        if (root == std::string::npos)
            return Fail(fmt::format("the root object {} is missing", rootId));
        if (KindOf(root) != ObjectKind::Class)
            return Fail(fmt::format("the root is {}, not a save database", KindName(KindOf(root))));
        Cursor rootCursor;
        if (!OpenAt(root, rootCursor))
            return false;
        ClassInfo& database = classes[rootCursor.classIndex];
        if (database.name != DatabaseClass)
            return Fail(fmt::format("the root is a {}, not a save database", database.name));
        // The root is looked up just once, so a local stands in for the cache that ClassInfo
        // offers for cell members.
        int32_t saveCellsMember = -2;
        const int32_t saveCellsIndex = MemberIndex(database, "saveCells", saveCellsMember);
        std::vector<Value> values;
        // The order of the tests protects the index: a missing member stops the condition before
        // Members runs, and a successful Members has filled `values` up to that index. If Members
        // failed, its own message is kept over this one.
        if (saveCellsIndex < 0 || !Members(root, saveCellsIndex, values) ||
            values[static_cast<size_t>(saveCellsIndex)].kind != Value::Kind::Reference)
            return Fail("the save database has no saveCells");
        // Cells are taken from this array alone. The list beside it repeats the same cells and may
        // have null slots at its end, which would be refused below.
        const size_t array = Find(values[static_cast<size_t>(saveCellsIndex)].number);
        if (KindOf(array) != ObjectKind::Array)
            return Fail(fmt::format("saveCells is {}, not an array", KindName(KindOf(array))));

        Cursor slots;
        if (!OpenAt(array, slots))
            return false;
        // Collected apart from `cells`, so the caller's list is replaced only when every slot was
        // read. The reserve trusts no claimed length: a 200-byte stream claiming two billion slots
        // gets room for 200 / 5 = 40.
        std::vector<StoredCell> read;
        // Each listed cell costs at least a five-byte reference.
        read.reserve(std::min({static_cast<size_t>(slots.left), bytes.size() / 5, MaxReadCells}));
        // Texts are copied out of the stream; together they can never be more than the stream.
        size_t textBytes = 0;
        Value slot;
        bool more = true;
        while (Next(slots, false, slot, more) && more) {
            const size_t index = read.size();
            if (slot.kind != Value::Kind::Reference)
                return Fail(fmt::format("saveCells[{}] is null", index));
            if (index == MaxReadCells)
                return Fail(fmt::format("saveCells lists more than {} cells", MaxReadCells));
            const size_t cell = Find(slot.number);
            if (KindOf(cell) != ObjectKind::Class)
                return Fail(fmt::format("saveCells[{}] is {} where a cell is expected", index,
                                        KindName(KindOf(cell))));
            Cursor cellCursor;
            if (!OpenAt(cell, cellCursor))
                return false;
            // A reference and not a copy, so that the member positions found below are remembered
            // for the next cell of this class.
            ClassInfo& info = classes[cellCursor.classIndex];
            const int32_t hashIndex = MemberIndex(info, "hash", info.hashMember);
            const int32_t jsonIndex = MemberIndex(info, "json", info.jsonMember);
            // Reads no further than the later of the two members. When both are missing the
            // maximum is -1, nothing is read, and the test of `hashIndex` fails before `values` is
            // indexed.
            if (!Members(cell, std::max(hashIndex, jsonIndex), values))
                return false;
            StoredCell stored;
            if (hashIndex < 0 || values[static_cast<size_t>(hashIndex)].kind != Value::Kind::Primitive ||
                values[static_cast<size_t>(hashIndex)].primitiveType !=
                    static_cast<uint8_t>(PrimitiveType::Int32))
                return Fail(fmt::format("saveCells[{}] has no 32-bit hash", index));
            stored.hash = values[static_cast<size_t>(hashIndex)].number;
            // A cell without a json member and one whose json is null both leave `stored.json`
            // unset.
            if (jsonIndex >= 0) {
                const Value& json = values[static_cast<size_t>(jsonIndex)];
                if (json.kind == Value::Kind::Reference) {
                    const size_t text = Find(json.number);
                    if (KindOf(text) != ObjectKind::String)
                        return Fail(fmt::format("saveCells[{}].json is {}, not a text", index,
                                                KindName(KindOf(text))));
                    std::string_view value = TextOf(text);
                    // Several slots may share one cell or text, and each makes its own copy. In a
                    // 1000-byte stream, a 600-byte text listed twice adds up to 1200 and is
                    // refused, so repeated references cannot multiply memory.
                    textBytes += value.size();
                    if (textBytes > bytes.size())
                        return Fail("the cells' texts add up to more than the stream holds");
                    stored.json.emplace(value);
                } else if (json.kind != Value::Kind::Null) {
                    return Fail(fmt::format("saveCells[{}].json is not a text", index));
                }
            }
            read.push_back(std::move(stored));
        }
        // As in CheckReferences, the loop also ends on a failed read, which must not pass for a
        // complete list.
        if (!error.empty())
            return false;
        cells = std::move(read);
        return true;
    }

    std::span<const uint8_t> bytes;
    // The offset of the next byte to read, shared by all reading helpers; walks keep their own
    // place in a Cursor.
    size_t position = 0;
    // In the order of description in the stream. It grows during the first pass only, so
    // references into it hold from then on.
    std::vector<ClassInfo> classes;
    // Maps the id of the object whose record described a class to that class's index in `classes`.
    std::unordered_map<int32_t, uint16_t> classIds;
    // In order of completion during the first pass, sorted by id afterwards; Find is valid only
    // once sorted.
    std::vector<ObjectEntry> objects;
};

} // namespace

bool SaveStream::Write(const SaveStreamImage& image, std::vector<uint8_t>& bytes, std::string& error) {
    // Ids run to 6 + 2N, which must stay a positive 32-bit number.
    constexpr size_t MaxCells = (std::numeric_limits<int32_t>::max() - 8) / 2;
    // With the greatest count allowed, 1073741819 cells, 6 + 2N comes to 2147483644, just inside
    // the range. The check comes before the cast to 32 bits, which could otherwise lose the true
    // count.
    if (image.cells.size() > MaxCells) {
        error = fmt::format("{} cells are too many for the save file", image.cells.size());
        return false;
    }
    const auto count = static_cast<int32_t>(image.cells.size());
    // Also rules out a negative capacity, since `count` is at least zero.
    if (image.capacity < count) {
        error = fmt::format("the cell list's capacity {} is below its {} cells", image.capacity, count);
        return false;
    }
    // Built apart from `bytes`, so a failure halfway leaves the caller's buffer untouched. On
    // success the stream is appended to what the buffer already holds.
    std::vector<uint8_t> out;
    Output o(out);
    // Takes the outcome of writing the fixed names, which are far below the length limit. Only a
    // cell's json can be too long, and that is reported through `error`.
    std::string textError;

    o.Record(RecordType::SerializationHeader);
    // Root id 1, which the database record below must carry, then header id -1 and version 1.0,
    // the only version ReadHeader accepts.
    o.Int32(1);
    o.Int32(-1);
    o.Int32(1);
    o.Int32(0);

    o.Record(RecordType::BinaryLibrary);
    o.Int32(LibraryId);
    o.Text(LibraryName, textError);

    o.Record(RecordType::ClassWithMembersAndTypes);
    o.Int32(1);
    o.Text(DatabaseClass, textError);
    o.Int32(3);
    o.Text("versionId", textError);
    o.Text("saveCells", textError);
    o.Text("saveCellsList", textError);
    // Types come after all the names, then the extra information in member order: none for the
    // text, name and library for the array, only a name for the list. The last library id belongs
    // to the database class itself.
    o.Type(BinaryType::String);
    o.Type(BinaryType::Class);
    o.Type(BinaryType::SystemClass);
    o.Text(CellArrayClass, textError);
    o.Int32(LibraryId);
    o.Text(ListClass, textError);
    o.Int32(LibraryId);
    o.Record(RecordType::ObjectNull);
    // Objects 3 and 4 are written further down. Forward references are fine, as the reader
    // resolves ids only after its first pass.
    o.Reference(3);
    o.Reference(4);

    WriteCellArray(o, 3, count, count, textError);

    // An empty list with no spare room shares the empty cell array instead of writing its own.
    const bool ownItems = image.capacity > 0;
    // Ids are laid out by count. With 3 cells they are 5, 6 and 7, the list's own array is 8, and
    // texts start at 9.
    const int32_t itemsId = ownItems ? 5 + count : 3;
    o.Record(RecordType::SystemClassWithMembersAndTypes);
    o.Int32(4);
    o.Text(ListClass, textError);
    o.Int32(3);
    o.Text("_items", textError);
    o.Text("_size", textError);
    o.Text("_version", textError);
    o.Type(BinaryType::Class);
    o.Type(BinaryType::Primitive);
    o.Type(BinaryType::Primitive);
    o.Text(CellArrayClass, textError);
    o.Int32(LibraryId);
    o.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
    o.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
    o.Reference(itemsId);
    // The list's size is the number of cells, not the length of its array, which may have spare
    // slots.
    o.Int32(count);
    o.Int32(image.version);

    // Texts are numbered as they are met, and a cell without one uses no id: with 3 cells of which
    // the second has none, the texts get 9 and 10.
    int32_t nextId = 6 + count;
    for (int32_t k = 0; k < count; ++k) {
        const StoredCell& cell = image.cells[static_cast<size_t>(k)];
        // The first cell carries the class description and the others point back to it by id 5. It
        // must come first, because the reader refuses a class id that no earlier record described.
        if (k == 0) {
            o.Record(RecordType::ClassWithMembersAndTypes);
            o.Int32(5);
            o.Text(CellClass, textError);
            o.Int32(3);
            o.Text("hash", textError);
            o.Text("json", textError);
            // The spelling C# gives to the field behind an automatic property; the member is
            // matched by this exact text when .NET loads the object.
            o.Text("<IsReassembled>k__BackingField", textError);
            o.Type(BinaryType::Primitive);
            o.Type(BinaryType::String);
            o.Type(BinaryType::Primitive);
            o.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
            o.Byte(static_cast<uint8_t>(PrimitiveType::Boolean));
            o.Int32(LibraryId);
        } else {
            o.Record(RecordType::ClassWithId);
            o.Int32(5 + k);
            o.Int32(5);
        }
        // The values follow the order of the names above. Hash and flag are raw bytes without a
        // record type, as their declared types already say how to read them.
        o.Int32(cell.hash);
        if (cell.json) {
            o.Record(RecordType::BinaryObjectString);
            o.Int32(nextId++);
            // The text is written in place as the member's value. Returning here drops the partial
            // stream, as nothing has reached `bytes` yet.
            if (!o.Text(*cell.json, error))
                return false;
        } else {
            o.Record(RecordType::ObjectNull);
        }
        o.Byte(cell.isReassembled ? 1 : 0);
    }

    // Refers to the same cells as array 3 and fills the rest with nulls, so the list keeps its
    // capacity: capacity 4 with 3 cells ends in a single null.
    if (ownItems)
        WriteCellArray(o, itemsId, image.capacity, count, textError);
    o.Record(RecordType::MessageEnd);
    bytes.insert(bytes.end(), out.begin(), out.end());
    return true;
}

bool SaveStream::Read(std::span<const uint8_t> bytes, std::vector<StoredCell>& cells, std::string& error) {
    // Cleared at the start and again on failure, so a failed call always leaves an empty list.
    // `error` is written only on failure and keeps its earlier content otherwise.
    cells.clear();
    Reader reader(bytes);
    if (reader.Read(cells))
        return true;
    cells.clear();
    error = reader.error;
    return false;
}

} // namespace Quellhorn::Core::Save
