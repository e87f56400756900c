#include "core/save/SaveStream.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace Quellhorn::Core::Save {

namespace {

constexpr std::string_view LibraryName = "GameScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view DatabaseClass = "Quellhorn.Core.Save.SaveDatabase";
constexpr std::string_view CellClass = "Quellhorn.Core.Save.SaveCell";
constexpr std::string_view CellArrayClass = "Quellhorn.Core.Save.SaveCell[]";
constexpr std::string_view ListClass =
    "System.Collections.Generic.List`1[[Quellhorn.Core.Save.SaveCell, GameScripts, "
    "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";
constexpr int32_t LibraryId = 2;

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
    default:
        return 0;
    }
}

// ---- Writing ----

class Output {
public:
    explicit Output(std::vector<uint8_t>& target) : bytes(target) {}

    void Byte(uint8_t value) { bytes.push_back(value); }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Type(BinaryType type) { Byte(static_cast<uint8_t>(type)); }
    void Int32(int32_t value) {
        auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<uint8_t>(bits >> shift));
    }
    // A length-prefixed UTF-8 text; its byte count must fit the format's 31 bits.
    bool Text(std::string_view text, std::string& error) {
        if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            error = fmt::format("a text of {} bytes is too long for the save file", text.size());
            return false;
        }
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

// What a class record says about its members, kept by the id of the record that described it.
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<uint8_t> memberTypes;
    // The primitive type of each primitive member (0 for others).
    std::vector<uint8_t> primitiveTypes;
};

// One member value or array slot run.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    uint8_t primitiveType = 0;
    // An Int32 or Boolean primitive's value; the id of the object referred to.
    int32_t number = 0;
    // Array slots this value stands for (null runs), 1 otherwise.
    int32_t count = 1;
};

struct StreamObject {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    int32_t id = 0;
    // Index into the class table for class objects.
    size_t classIndex = 0;
    std::string text;
    std::vector<Value> values;
};

const char* KindName(StreamObject::Kind kind) {
    switch (kind) {
    case StreamObject::Kind::Class:
        return "an object";
    case StreamObject::Kind::String:
        return "a text";
    case StreamObject::Kind::Array:
        return "an array";
    }
    return "?";
}

class Reader {
public:
    explicit Reader(std::span<const uint8_t> input) : bytes(input) {}

    bool Read(std::vector<StoredCell>& cells) {
        int32_t rootId = 0;
        if (!ReadHeader(rootId) || !ReadRecords() || !CheckReferences())
            return false;
        return ReadCells(rootId, cells);
    }

    std::string error;

private:
    // Nesting of objects written inline in other objects' values; real saves use at most one level.
    static constexpr int MaxDepth = 32;

    bool Fail(std::string message) {
        if (error.empty())
            error = std::move(message);
        return false;
    }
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
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(bytes[position + i]) << (8 * i);
        position += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Skip(size_t count) {
        if (Remaining() < count)
            return Fail(fmt::format("the stream ends early at byte {}", position));
        position += count;
        return true;
    }
    bool Text(std::string& text) {
        size_t start = position;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5)
                return Fail(fmt::format("a text length at byte {} is longer than 5 bytes", start));
            uint8_t group = 0;
            if (!Byte(group))
                return false;
            length |= static_cast<uint32_t>(group & 0x7F) << (7 * i);
            if (i == 4 && group > 0x07 && !(group & 0x80))
                return Fail(fmt::format("a text length at byte {} is negative or oversized", start));
            if (!(group & 0x80))
                break;
        }
        if (length > Remaining())
            return Fail(fmt::format("a text at byte {} claims {} bytes but only {} remain", start, length,
                                    Remaining()));
        text.assign(reinterpret_cast<const char*>(bytes.data() + position), length);
        position += length;
        return true;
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
        if (!Int32(rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor))
            return false;
        if (major != 1 || minor != 0)
            return Fail(fmt::format("the stream is of format version {}.{}, not 1.0", major, minor));
        return true;
    }

    bool ReadRecords() {
        for (;;) {
            size_t start = position;
            uint8_t type = 0;
            if (Remaining() == 0)
                return Fail("the stream ends before its end record");
            if (!Byte(type))
                return false;
            switch (static_cast<RecordType>(type)) {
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
                if (!ReadObject(static_cast<RecordType>(type), 0, id))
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
        std::string name;
        return Int32(id) && Text(name);
    }

    bool AddObject(StreamObject object) {
        if (!ids.emplace(object.id, objects.size()).second)
            return Fail(fmt::format("object id {} is used twice", object.id));
        objects.push_back(std::move(object));
        return true;
    }

    // Reads an object record whose type byte has been read; `id` gets its object id.
    bool ReadObject(RecordType type, int depth, int32_t& id) {
        if (depth > MaxDepth)
            return Fail("objects are nested too deeply");
        switch (type) {
        case RecordType::BinaryObjectString: {
            StreamObject object;
            object.kind = StreamObject::Kind::String;
            if (!Int32(object.id) || !Text(object.text))
                return false;
            id = object.id;
            return AddObject(std::move(object));
        }
        case RecordType::BinaryArray:
            return ReadArray(depth, id);
        case RecordType::ClassWithId: {
            StreamObject object;
            int32_t metadataId = 0;
            if (!Int32(object.id) || !Int32(metadataId))
                return false;
            auto found = classIds.find(metadataId);
            if (found == classIds.end())
                return Fail(
                    fmt::format("object {} names class metadata {}, which no earlier record described",
                                object.id, metadataId));
            object.classIndex = found->second;
            id = object.id;
            return ReadMembers(std::move(object), depth);
        }
        default: {
            StreamObject object;
            ClassInfo info;
            int32_t memberCount = 0;
            if (!Int32(object.id) || !Text(info.name) || !Int32(memberCount))
                return false;
            // Every member costs at least a name byte and a type byte, so larger counts are lies.
            if (memberCount < 0 || static_cast<size_t>(memberCount) > Remaining() / 2)
                return Fail(fmt::format("class {} claims {} members, a negative or oversized count",
                                        info.name, memberCount));
            auto count = static_cast<size_t>(memberCount);
            info.memberNames.resize(count);
            info.memberTypes.resize(count);
            info.primitiveTypes.resize(count, 0);
            for (std::string& name : info.memberNames)
                if (!Text(name))
                    return false;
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
            if (!classIds.emplace(object.id, classes.size()).second)
                return Fail(fmt::format("object id {} is used twice", object.id));
            object.classIndex = classes.size();
            classes.push_back(std::move(info));
            id = object.id;
            return ReadMembers(std::move(object), depth);
        }
        }
    }

    bool ReadTypeInfo(uint8_t type, uint8_t& primitive, const std::string& owner) {
        std::string name;
        int32_t library = 0;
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
            return Text(name);
        case BinaryType::Class:
            return Text(name) && Int32(library);
        }
        return Fail(fmt::format("class {} has a member of unknown type {}", owner, type));
    }

    bool ReadMembers(StreamObject object, int depth) {
        const size_t classIndex = object.classIndex;
        const size_t count = classes[classIndex].memberTypes.size();
        object.values.reserve(std::min(count, Remaining()));
        for (size_t m = 0; m < count; ++m) {
            // The class table may grow while nested objects are read, so look it up afresh.
            uint8_t memberType = classes[classIndex].memberTypes[m];
            Value value;
            if (memberType == static_cast<uint8_t>(BinaryType::Primitive)) {
                uint8_t primitive = classes[classIndex].primitiveTypes[m];
                if (!ReadPrimitive(primitive, value))
                    return false;
            } else if (!ReadSlot(depth, false, 0, value)) {
                return false;
            }
            object.values.push_back(value);
        }
        return AddObject(std::move(object));
    }

    bool ReadPrimitive(uint8_t primitive, Value& value) {
        value.kind = Value::Kind::Primitive;
        value.primitiveType = primitive;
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
    bool ReadSlot(int depth, bool inArray, int64_t slotsLeft, Value& value) {
        for (;;) {
            size_t start = position;
            uint8_t type = 0;
            if (!Byte(type))
                return false;
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary())
                    return false;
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
                return ReadObject(static_cast<RecordType>(type), depth + 1, value.number);
            default:
                return Fail(fmt::format("record type {} at byte {} where a value was expected", type, start));
            }
        }
    }

    bool ReadArray(int depth, int32_t& id) {
        StreamObject object;
        object.kind = StreamObject::Kind::Array;
        uint8_t arrayType = 0, elementType = 0, primitive = 0;
        int32_t rank = 0, length = 0;
        if (!Int32(object.id) || !Byte(arrayType) || !Int32(rank))
            return false;
        if (arrayType != 0 || rank != 1)
            return Fail(fmt::format("array {} is not a single one-dimensional array", object.id));
        if (!Int32(length) || !Byte(elementType))
            return false;
        if (length < 0)
            return Fail(fmt::format("array {} has a negative length {}", object.id, length));
        if (elementType == static_cast<uint8_t>(BinaryType::Primitive) ||
            elementType == static_cast<uint8_t>(BinaryType::PrimitiveArray))
            return Fail(fmt::format("array {} holds primitives, which saves never do", object.id));
        if (!ReadTypeInfo(elementType, primitive, fmt::format("array {}", object.id)))
            return false;
        int64_t filled = 0;
        while (filled < length) {
            Value value;
            if (!ReadSlot(depth, true, length - filled, value))
                return false;
            filled += value.count;
            object.values.push_back(value);
        }
        id = object.id;
        return AddObject(std::move(object));
    }

    // Every reference must name an object of the stream, and no object may reach itself.
    bool CheckReferences() {
        for (const StreamObject& object : objects)
            for (const Value& value : object.values)
                if (value.kind == Value::Kind::Reference && !ids.count(value.number))
                    return Fail(fmt::format("object {} refers to object {}, which the stream lacks",
                                            object.id, value.number));
        enum : uint8_t { Unseen, Open, Done };
        std::vector<uint8_t> state(objects.size(), Unseen);
        // Depth-first walk with an explicit stack of (object, next value) so no input can exhaust it.
        std::vector<std::pair<size_t, size_t>> stack;
        for (size_t startIndex = 0; startIndex < objects.size(); ++startIndex) {
            if (state[startIndex] != Unseen)
                continue;
            state[startIndex] = Open;
            stack.push_back({startIndex, 0});
            while (!stack.empty()) {
                auto& [index, next] = stack.back();
                const std::vector<Value>& values = objects[index].values;
                if (next == values.size()) {
                    state[index] = Done;
                    stack.pop_back();
                    continue;
                }
                const Value& value = values[next++];
                if (value.kind != Value::Kind::Reference)
                    continue;
                size_t target = ids.at(value.number);
                if (state[target] == Open)
                    return Fail(fmt::format("object {} refers back to itself through object {}",
                                            objects[target].id, objects[index].id));
                if (state[target] == Unseen) {
                    state[target] = Open;
                    stack.push_back({target, 0});
                }
            }
        }
        return true;
    }

    // The value of the class object's member called `name`; false when it has none.
    bool Member(const StreamObject& object, std::string_view name, const Value*& value) const {
        const ClassInfo& info = classes[object.classIndex];
        for (size_t m = 0; m < info.memberNames.size(); ++m)
            if (info.memberNames[m] == name) {
                value = &object.values[m];
                return true;
            }
        return false;
    }

    const StreamObject& Target(const Value& value) const { return objects[ids.at(value.number)]; }

    bool ReadCells(int32_t rootId, std::vector<StoredCell>& cells) {
        auto root = ids.find(rootId);
        if (root == ids.end())
            return Fail(fmt::format("the root object {} is missing", rootId));
        const StreamObject& database = objects[root->second];
        if (database.kind != StreamObject::Kind::Class)
            return Fail(fmt::format("the root is {}, not a save database", KindName(database.kind)));
        if (classes[database.classIndex].name != DatabaseClass)
            return Fail(
                fmt::format("the root is a {}, not a save database", classes[database.classIndex].name));
        const Value* saveCells = nullptr;
        if (!Member(database, "saveCells", saveCells) || saveCells->kind != Value::Kind::Reference)
            return Fail("the save database has no saveCells");
        const StreamObject& array = Target(*saveCells);
        if (array.kind != StreamObject::Kind::Array)
            return Fail(fmt::format("saveCells is {}, not an array", KindName(array.kind)));

        std::vector<StoredCell> read;
        read.reserve(array.values.size());
        for (const Value& slot : array.values) {
            size_t index = read.size();
            if (slot.kind != Value::Kind::Reference)
                return Fail(fmt::format("saveCells[{}] is null", index));
            const StreamObject& cell = Target(slot);
            if (cell.kind != StreamObject::Kind::Class)
                return Fail(
                    fmt::format("saveCells[{}] is {} where a cell is expected", index, KindName(cell.kind)));
            StoredCell stored;
            const Value* hash = nullptr;
            if (!Member(cell, "hash", hash) || hash->kind != Value::Kind::Primitive ||
                hash->primitiveType != static_cast<uint8_t>(PrimitiveType::Int32))
                return Fail(fmt::format("saveCells[{}] has no 32-bit hash", index));
            stored.hash = hash->number;
            const Value* json = nullptr;
            if (Member(cell, "json", json)) {
                if (json->kind == Value::Kind::Reference) {
                    const StreamObject& text = Target(*json);
                    if (text.kind != StreamObject::Kind::String)
                        return Fail(
                            fmt::format("saveCells[{}].json is {}, not a text", index, KindName(text.kind)));
                    stored.json = text.text;
                } else if (json->kind != Value::Kind::Null) {
                    return Fail(fmt::format("saveCells[{}].json is not a text", index));
                }
            }
            read.push_back(std::move(stored));
        }
        cells = std::move(read);
        return true;
    }

    std::span<const uint8_t> bytes;
    size_t position = 0;
    std::vector<ClassInfo> classes;
    std::unordered_map<int32_t, size_t> classIds;
    std::vector<StreamObject> objects;
    std::unordered_map<int32_t, size_t> ids;
};

} // namespace

bool SaveStream::Write(const SaveStreamImage& image, std::vector<uint8_t>& bytes, std::string& error) {
    // Ids run to 6 + 2N, which must stay a positive 32-bit number.
    constexpr size_t MaxCells = (std::numeric_limits<int32_t>::max() - 8) / 2;
    if (image.cells.size() > MaxCells) {
        error = fmt::format("{} cells are too many for the save file", image.cells.size());
        return false;
    }
    const auto count = static_cast<int32_t>(image.cells.size());
    if (image.capacity < count) {
        error = fmt::format("the cell list's capacity {} is below its {} cells", image.capacity, count);
        return false;
    }
    std::vector<uint8_t> out;
    Output o(out);
    std::string textError;

    o.Record(RecordType::SerializationHeader);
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
    o.Type(BinaryType::String);
    o.Type(BinaryType::Class);
    o.Type(BinaryType::SystemClass);
    o.Text(CellArrayClass, textError);
    o.Int32(LibraryId);
    o.Text(ListClass, textError);
    o.Int32(LibraryId);
    o.Record(RecordType::ObjectNull);
    o.Reference(3);
    o.Reference(4);

    WriteCellArray(o, 3, count, count, textError);

    // An empty list with no spare room shares the empty cell array instead of writing its own.
    const bool ownItems = image.capacity > 0;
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
    o.Int32(count);
    o.Int32(image.version);

    int32_t nextId = 6 + count;
    for (int32_t k = 0; k < count; ++k) {
        const StoredCell& cell = image.cells[static_cast<size_t>(k)];
        if (k == 0) {
            o.Record(RecordType::ClassWithMembersAndTypes);
            o.Int32(5);
            o.Text(CellClass, textError);
            o.Int32(3);
            o.Text("hash", textError);
            o.Text("json", textError);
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
        o.Int32(cell.hash);
        if (cell.json) {
            o.Record(RecordType::BinaryObjectString);
            o.Int32(nextId++);
            if (!o.Text(*cell.json, error))
                return false;
        } else {
            o.Record(RecordType::ObjectNull);
        }
        o.Byte(cell.isReassembled ? 1 : 0);
    }

    if (ownItems)
        WriteCellArray(o, itemsId, image.capacity, count, textError);
    o.Record(RecordType::MessageEnd);
    bytes.insert(bytes.end(), out.begin(), out.end());
    return true;
}

bool SaveStream::Read(std::span<const uint8_t> bytes, std::vector<StoredCell>& cells, std::string& error) {
    cells.clear();
    Reader reader(bytes);
    if (reader.Read(cells))
        return true;
    cells.clear();
    error = reader.error;
    return false;
}

} // namespace Quellhorn::Core::Save
