/*
 * Turns records into JSON text and back through one visitor interface. ToText walks a record with
 * a JsonWriter that builds a document and then dumps it; FromText parses the text and walks the
 * record with a JsonReader that overwrites the fields it finds and leaves the rest as they were.
 * Both visitors keep a stack of frames that mirrors the nesting, so each successful Begin call
 * needs its matching End, and messages can name the full key path. The RecordVisitor overloads
 * reduce vectors, colours and narrower integers to the few calls that the visitors implement.
 */
#include "engine/Json.h"

#include "engine/Log.h"
#include "engine/Storage.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Quellhorn::Engine {

using nlohmann::ordered_json;

namespace {

// The largest double that still rounds to FLT_MAX rather than to infinity.
constexpr double FloatRoundingLimit = 0x1.ffffffp+127;

// Where a visitor is: the stack of objects and lists from the top of the document down.
template <class Node> struct Frame {
    // Not owned: it points into the document. The writer adds nothing to a parent while a child
    // frame is open, so a growing list cannot move a node that is still in use.
    Node* node;
    bool isList;
    // How this frame is addressed in its parent, for key paths.
    std::string_view key;
    // The list element being visited, for lists.
    size_t element = 0;
};

// The key path of `key` in the current frame, e.g. "stages[2].duration".
template <class Node> std::string PathOf(const std::vector<Frame<Node>>& frames, std::string_view key) {
    std::string path;
    auto addKey = [&path](std::string_view name) {
        if (!path.empty())
            path += '.';
        path += name;
    };
    // Each frame adds the step that leads out of it: a list adds its index, an object the key of
    // the next frame, or `key` if it is the last. For the example above, the root adds "stages",
    // the list "[2]" and the element's own frame ".duration".
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame<Node>& parent = frames[i];
        bool last = i + 1 == frames.size();
        if (parent.isList)
            path += fmt::format("[{}]", parent.element);
        else
            addKey(last ? key : frames[i + 1].key);
    }
    return path;
}

const char* TypeName(const ordered_json& value) {
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "text";
    if (value.is_boolean())
        return "true/false";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "null";
}

class JsonWriter final : public RecordVisitor {
public:
    using RecordVisitor::Field;

    // The first frame points at this writer's own root, so a writer has to stay where it was
    // built.
    JsonWriter() { frames.push_back({&root, false, {}}); }

    ordered_json root = ordered_json::object();

    bool IsReading() const override { return false; }

    void Field(std::string_view key, bool& value) override { Put(key, value); }
    void Field(std::string_view key, float& value) override {
        float finite = value;
        if (!std::isfinite(value)) {
            // The library would dump a non-finite number as null, which JsonReader refuses as the
            // wrong kind. NaN therefore becomes 0 and an infinity the largest finite value of its
            // sign.
            finite = std::isnan(value) ? 0.0f
                     : value > 0       ? std::numeric_limits<float>::max()
                                       : std::numeric_limits<float>::lowest();
            WarnNonFinite(key, value, finite);
        }
        Put(key, Json::ShortestDouble(finite));
    }
    void Field(std::string_view key, double& value) override {
        double finite = value;
        if (!std::isfinite(value)) {
            finite = std::isnan(value) ? 0.0
                     : value > 0       ? std::numeric_limits<double>::max()
                                       : std::numeric_limits<double>::lowest();
            WarnNonFinite(key, value, finite);
        }
        Put(key, finite);
    }
    void Field(std::string_view key, std::string& value) override {
        ordered_json text = value;
        // This trial dump throws on bad UTF-8 and serves only to give a warning with the key path;
        // the replacement itself happens in the final dump in ToText.
        try {
            (void)text.dump();
        } catch (const ordered_json::type_error&) {
            Log::Warning("'{}' is not valid UTF-8; bad bytes are written as U+FFFD", PathOf(frames, key));
        }
        Put(key, std::move(text));
    }

protected:
    bool IntegerField(std::string_view key, int64_t& value, int64_t, int64_t) override {
        Put(key, value);
        return true;
    }
    bool BeginRecord(std::string_view key) override {
        frames.push_back({&Put(key, ordered_json::object()), false, key});
        return true;
    }
    void EndRecord() override { frames.pop_back(); }
    bool BeginArray(std::string_view key, size_t&) override {
        frames.push_back({&Put(key, ordered_json::array()), true, key});
        return true;
    }
    // In the writer the index only feeds key paths. Put appends to lists, so elements come out in
    // the order they are visited.
    void BeginElement(size_t index) override { frames.back().element = index; }
    void EndArray() override { frames.pop_back(); }

private:
    ordered_json& Put(std::string_view key, ordered_json value) {
        Frame<ordered_json>& frame = frames.back();
        if (frame.isList) {
            frame.node->push_back(std::move(value));
            return frame.node->back();
        }
        // Adds the key at the end if it is new; a key visited twice keeps its first place and
        // takes the later value.
        ordered_json& slot = (*frame.node)[std::string(key)];
        slot = std::move(value);
        return slot;
    }

    template <class T> void WarnNonFinite(std::string_view key, T value, T written) {
        Log::Warning("'{}' is {}, which JSON cannot hold; writing {}", PathOf(frames, key), value, written);
    }

    std::vector<Frame<ordered_json>> frames;
};

class JsonReader final : public RecordVisitor {
public:
    using RecordVisitor::Field;

    JsonReader(const ordered_json& document, std::string_view sourceName) : source(sourceName) {
        frames.push_back({&document, false, {}});
    }

    int errors = 0;

    bool IsReading() const override { return true; }

    void Field(std::string_view key, bool& value) override {
        if (const ordered_json* node = Expect(key, "true/false", &ordered_json::is_boolean))
            value = node->get<bool>();
    }
    void Field(std::string_view key, float& value) override {
        double wide = 0;
        if (!ReadNumber(key, wide))
            return;
        if (!Json::NarrowToFloat(wide, value))
            Fail(key, fmt::format("{} is out of range for a float", wide));
    }
    void Field(std::string_view key, double& value) override { ReadNumber(key, value); }
    void Field(std::string_view key, std::string& value) override {
        if (const ordered_json* node = Expect(key, "text", &ordered_json::is_string))
            value = node->get<std::string>();
    }

    void Refuse(std::string_view key, std::string_view problem) override { Fail(key, problem); }

protected:
    bool IntegerField(std::string_view key, int64_t& value, int64_t min, int64_t max) override {
        // Accepts signed and unsigned integers alike. A number written as 3.0 is held as floating
        // point and is refused.
        const ordered_json* node = Expect(key, "a whole number", &ordered_json::is_number_integer);
        if (!node)
            return false;
        bool inRange;
        int64_t read = 0;
        // The parser stores non-negative integers as unsigned. Comparing before the sign can
        // change keeps 9223372036854775808 from passing as a negative number. Testing only the
        // upper bound is enough, as the overloads below pass a minimum of zero or less.
        if (node->is_number_unsigned()) {
            uint64_t unsignedValue = node->get<uint64_t>();
            inRange = unsignedValue <= static_cast<uint64_t>(max);
            read = static_cast<int64_t>(unsignedValue);
        } else {
            read = node->get<int64_t>();
            inRange = read >= min && read <= max;
        }
        if (!inRange) {
            Fail(key, fmt::format("{} is outside [{}, {}]", node->dump(), min, max));
            return false;
        }
        value = read;
        return true;
    }
    bool BeginRecord(std::string_view key) override {
        const ordered_json* node = Expect(key, "an object", &ordered_json::is_object);
        // No frame was pushed, so the caller must skip EndRecord as well as the fields; the
        // Vector2, Vector3 and Color overloads do so.
        if (!node)
            return false;
        frames.push_back({node, false, key});
        return true;
    }
    void EndRecord() override { frames.pop_back(); }
    bool BeginArray(std::string_view key, size_t& size) override {
        const ordered_json* node = Expect(key, "a list", &ordered_json::is_array);
        if (!node)
            return false;
        size = node->size();
        frames.push_back({node, true, key});
        return true;
    }
    void BeginElement(size_t index) override { frames.back().element = index; }
    void EndArray() override { frames.pop_back(); }

private:
    // The stored value for `key` if it is present and of the wanted kind; missing keys are not
    // errors, values of the wrong kind are.
    const ordered_json* Expect(std::string_view key, const char* wanted,
                               bool (ordered_json::*test)() const noexcept) {
        const Frame<const ordered_json>& frame = frames.back();
        const ordered_json* node;
        if (frame.isList) {
            // The key plays no part inside a list. The element index must be below the size
            // BeginArray reported, because this access is not checked.
            node = &(*frame.node)[frame.element];
        } else {
            auto found = frame.node->find(key);
            if (found == frame.node->end())
                return nullptr;
            node = &*found;
        }
        if (!(node->*test)()) {
            Fail(key, fmt::format("should be {} but is {}", wanted, TypeName(*node)));
            return nullptr;
        }
        return node;
    }

    bool ReadNumber(std::string_view key, double& value) {
        // Whole numbers pass too, so a floating-point field may be written as 5.
        const ordered_json* node = Expect(key, "a number", &ordered_json::is_number);
        if (!node)
            return false;
        value = node->get<double>();
        return true;
    }

    void Fail(std::string_view key, std::string_view problem) {
        // Counting instead of throwing lets the rest of the record be read, so one load reports
        // every bad field. The count later makes FromText return false.
        ++errors;
        Log::Error("{}: '{}' {}; keeping the default", source, PathOf(frames, key), problem);
    }

    std::string_view source;
    std::vector<Frame<const ordered_json>> frames;
};

} // namespace

void RecordVisitor::Field(std::string_view key, int32_t& value) {
    // Starts from the current value because the writer stores what it is given. A reader that
    // finds no usable value returns false, and the field stays as it was.
    int64_t raw = value;
    if (IntegerField(key, raw, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
        value = static_cast<int32_t>(raw);
}

void RecordVisitor::Field(std::string_view key, int64_t& value) {
    IntegerField(key, value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

void RecordVisitor::Field(std::string_view key, uint32_t& value) {
    int64_t raw = value;
    if (IntegerField(key, raw, 0, std::numeric_limits<uint32_t>::max()))
        value = static_cast<uint32_t>(raw);
}

void RecordVisitor::Refuse(std::string_view, std::string_view) {}

namespace {
template <class T>
void LimitedField(RecordVisitor& visitor, std::string_view key, T& value, Limits<T> limits) {
    // The field is visited through a copy, so a refused value never reaches the record. With
    // limits [0, 10] and a default of 5, a stored 50 is reported and the 5 stays. If the inner
    // Field already failed, the copy still equals the default and no second error follows. Writing
    // skips the limits.
    T stored = value;
    visitor.Field(key, stored);
    // An unchanged value is the record's own (a missing key reads as one), not the file's.
    if (visitor.IsReading() && !(stored == value) && !(stored >= limits.min && stored <= limits.max)) {
        visitor.Refuse(key, fmt::format("{} is outside [{}, {}]", stored, limits.min, limits.max));
        return;
    }
    value = stored;
}
} // namespace

void RecordVisitor::Field(std::string_view key, int32_t& value, Limits<int32_t> limits) {
    LimitedField(*this, key, value, limits);
}

void RecordVisitor::Field(std::string_view key, float& value, Limits<float> limits) {
    LimitedField(*this, key, value, limits);
}

void RecordVisitor::Field(std::string_view key, double& value, Limits<double> limits) {
    LimitedField(*this, key, value, limits);
}

void RecordVisitor::Field(std::string_view key, Vector2& value) {
    // Each component is optional by itself: reading {"x": 3} changes x and leaves y alone.
    if (BeginRecord(key)) {
        Field("x", value.x);
        Field("y", value.y);
        EndRecord();
    }
}

void RecordVisitor::Field(std::string_view key, Vector3& value) {
    if (BeginRecord(key)) {
        Field("x", value.x);
        Field("y", value.y);
        Field("z", value.z);
        EndRecord();
    }
}

void RecordVisitor::Field(std::string_view key, Color& value) {
    if (BeginRecord(key)) {
        Field("r", value.r);
        Field("g", value.g);
        Field("b", value.b);
        Field("a", value.a);
        EndRecord();
    }
}

// Leaves `out` untouched when it returns false. NaN fails both comparisons and so ends there as
// well.
bool Json::NarrowToFloat(double value, float& out) {
    if (std::fabs(value) <= std::numeric_limits<float>::max()) {
        out = static_cast<float>(value);
        return true;
    }
    // Converting a double beyond float range is undefined, so the last rounding step is done by hand.
    if (std::fabs(value) < FloatRoundingLimit) {
        // FLT_MAX needs this: its shortest text, 3.4028235e+38, reads back as a double slightly
        // above FLT_MAX but below the limit.
        out = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
        return true;
    }
    return false;
}

// Finds the double whose text is as short as the float's own. Widening 0.1f directly would be
// written as 0.10000000149011612; going through the shortest digits "0.1" gives a double that is
// written as 0.1 and still narrows to the same float.
double Json::ShortestDouble(float value) {
    if (!std::isfinite(value))
        return value;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    auto parsed = std::from_chars(buffer, written.ptr, shortest);
    // Zero and negative zero compare equal, so the check below compares the sign bits separately.
    float back = 0;
    // Guard the round trip outright rather than trusting two conversions to agree at every boundary.
    if (written.ec == std::errc() && parsed.ec == std::errc() && NarrowToFloat(shortest, back) &&
        back == value && std::signbit(back) == std::signbit(value))
        return shortest;
    // Plain widening is exact, so the fallback costs only longer text.
    return value;
}

std::string Json::Detail::ToText(RecordRef record, Style style) {
    try {
        JsonWriter writer;
        record.visit(record.record, writer);
        // An indent of -1 puts everything on one line. The replace handler writes U+FFFD for bad
        // bytes where the default one would throw.
        return writer.root.dump(style == Style::Pretty ? 4 : -1, ' ', false,
                                ordered_json::error_handler_t::replace);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return "{}";
    }
}

bool Json::Detail::FromText(std::string_view text, RecordRef record, std::string_view source) {
    ordered_json document;
    try {
        document = ordered_json::parse(text);
    } catch (const ordered_json::parse_error& error) {
        Log::Error("{}: malformed JSON: {}", source, error.what());
        return false;
    }
    // Lookups in a list or a plain value find no keys, so without this check such a document would
    // pass as a record with every field missing.
    if (!document.is_object()) {
        Log::Error("{}: expected a JSON object at the top, found {}", source, TypeName(document));
        return false;
    }
    try {
        // The reader keeps pointers into the document and a view of the source name, so both must
        // outlive it.
        JsonReader reader(document, source);
        record.visit(record.record, reader);
        // False does not mean an untouched record: fields that were read before or after a refused
        // one have already been stored.
        return reader.errors == 0;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

bool Json::Detail::LoadFile(const std::filesystem::path& path, RecordRef record) {
    std::vector<uint8_t> bytes;
    // A file that cannot be read leaves the record as it was.
    if (!Storage::ReadFile(path, bytes))
        return false;
    // Only a view of the bytes, which stay alive until FromText returns.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return FromText(text, record, path.string());
}

bool Json::Detail::SaveFile(const std::filesystem::path& path, RecordRef record, Style style) {
    return Storage::WriteFileAtomic(path, ToText(record, style));
}

} // namespace Quellhorn::Engine
