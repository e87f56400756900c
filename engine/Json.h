#pragma once

#include "engine/Math.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quellhorn::Engine {

class RecordVisitor;

// The sane span of a stored design number, both ends included. Counts, capacities, rates,
// durations and chances are read through it, so a value that would make the game build a million
// objects, wait for ever or roll a negative chance is refused at load with its file and key.
template <class T> struct Limits {
    T min;
    T max;

    // The same span for a field of another number type.
    template <class U> constexpr operator Limits<U>() const {
        return {static_cast<U>(min), static_cast<U>(max)};
    }
};

// The spans shared by the records; a record names its own where its value means something narrower.
namespace Limit {
// Objects made at once (shots of a volley, enemies of a burst, slots of a pool).
inline constexpr Limits<int32_t> Count{0, 10'000};
// The same where none at all makes no sense.
inline constexpr Limits<int32_t> CountFromOne{1, 10'000};
// Game seconds of a duration, delay or cooldown: up to a day.
inline constexpr Limits<float> Seconds{0, 86'400};
// Things per second.
inline constexpr Limits<float> Rate{0, 1000};
// A chance in per cent.
inline constexpr Limits<float> Percent{0, 100};
// A chance as a fraction.
inline constexpr Limits<float> Fraction{0, 1};
} // namespace Limit

// A record is any type that lists its stored fields, in declaration order, to a visitor.
template <class T>
concept Record = requires(T& record, RecordVisitor& visitor) {
    record.Visit(visitor);
};

// The one walk over a record's fields used for both writing and reading, so a save record or a
// design record lists its fields once and both directions agree by construction. The engine's
// JSON writer and reader derive from it; a field's key is ignored inside a list, where elements
// are addressed by position. Enums are stored as their integer, nested records as objects and
// std::vector of any supported type as arrays.
class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;

    // True while filling records from stored data; false while writing them out.
    virtual bool IsReading() const = 0;

    // One stored field of each supported scalar type.
    virtual void Field(std::string_view key, bool& value) = 0;
    virtual void Field(std::string_view key, int32_t& value);
    virtual void Field(std::string_view key, int64_t& value);
    virtual void Field(std::string_view key, uint32_t& value);
    virtual void Field(std::string_view key, float& value) = 0;
    virtual void Field(std::string_view key, double& value) = 0;
    virtual void Field(std::string_view key, std::string& value) = 0;
    // Stored as {"x", "y"}.
    virtual void Field(std::string_view key, Vector2& value);
    // Stored as {"x", "y", "z"}.
    virtual void Field(std::string_view key, Vector3& value);
    // Stored as {"r", "g", "b", "a"}.
    virtual void Field(std::string_view key, Color& value);

    // A number that must lie within `limits`: a stored value outside them (or not a number) is
    // refused as an error of the file and the key, and the field keeps its value.
    void Field(std::string_view key, int32_t& value, Limits<int32_t> limits);
    void Field(std::string_view key, float& value, Limits<float> limits);
    void Field(std::string_view key, double& value, Limits<double> limits);

    // Reports the stored value at `key` as one the record cannot use, as an error naming the file
    // and the key path; the record keeps what it had. Only readers report: writing ignores it.
    virtual void Refuse(std::string_view key, std::string_view problem);

    // An enum, stored as its underlying integer.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view key, E& value) {
        using Underlying = std::underlying_type_t<E>;
        static_assert(sizeof(Underlying) < sizeof(int64_t) || std::is_signed_v<Underlying>,
                      "64-bit unsigned enums are not supported");
        int64_t raw = static_cast<int64_t>(value);
        if (IntegerField(key, raw, std::numeric_limits<Underlying>::min(),
                         std::numeric_limits<Underlying>::max()))
            value = static_cast<E>(static_cast<Underlying>(raw));
    }

    // A nested record, stored as an object.
    template <Record R> void Field(std::string_view key, R& value) {
        if (BeginRecord(key)) {
            value.Visit(*this);
            EndRecord();
        }
    }

    // A list of any supported type. Reading replaces the whole list; elements start from T{}.
    template <class T> void Field(std::string_view key, std::vector<T>& values) {
        size_t size = values.size();
        if (!BeginArray(key, size))
            return;
        if (IsReading()) {
            values.clear();
            values.resize(size);
        }
        for (size_t i = 0; i < size; ++i) {
            BeginElement(i);
            if constexpr (std::is_same_v<T, bool>) {
                // std::vector<bool> hands out proxies, not bool&.
                bool element = values[i];
                Field({}, element);
                values[i] = element;
            } else {
                Field({}, values[i]);
            }
        }
        EndArray();
    }

protected:
    // An integer field limited to [min, max]; true when `value` was read (or written).
    virtual bool IntegerField(std::string_view key, int64_t& value, int64_t min, int64_t max) = 0;
    // Enters a nested object; false when there is nothing to read there.
    virtual bool BeginRecord(std::string_view key) = 0;
    virtual void EndRecord() = 0;
    // Enters a list: writing passes its size in, reading gets the stored size back. False when
    // there is nothing to read there.
    virtual bool BeginArray(std::string_view key, size_t& size) = 0;
    // Addresses element `index` of the current list for the next field.
    virtual void BeginElement(size_t index) = 0;
    virtual void EndArray() = 0;
};

// Converts records to and from JSON text and files.
namespace Json {

// Compact text for saves, or indented text for files people read.
enum class Style { Compact, Pretty };

// Internal glue that lets the typed helpers below share one compiled writer and reader.
namespace Detail {
struct RecordRef {
    void* record;
    void (*visit)(void* record, RecordVisitor& visitor);
};
template <Record R> RecordRef MakeRef(R& record) {
    return {&record, [](void* target, RecordVisitor& visitor) { static_cast<R*>(target)->Visit(visitor); }};
}
std::string ToText(RecordRef record, Style style);
bool FromText(std::string_view text, RecordRef record, std::string_view source);
bool LoadFile(const std::filesystem::path& path, RecordRef record);
bool SaveFile(const std::filesystem::path& path, RecordRef record, Style style);
} // namespace Detail

// The record as JSON, keys in declaration order. Non-finite numbers are written as the nearest
// finite value (NaN as 0) with a logged warning.
template <Record R> std::string ToText(R& record, Style style = Style::Compact) {
    return Detail::ToText(Detail::MakeRef(record), style);
}

// Fills `record` from JSON text. Unknown keys are ignored and missing keys keep their values;
// a value of the wrong type keeps its value and logs an error naming `source` and the key path.
// Malformed text leaves the record untouched. Returns false on any error.
template <Record R> bool FromText(std::string_view text, R& record, std::string_view source = "text") {
    return Detail::FromText(text, Detail::MakeRef(record), source);
}

// FromText on the contents of a file, named in errors by its path.
template <Record R> bool LoadFile(const std::filesystem::path& path, R& record) {
    return Detail::LoadFile(path, Detail::MakeRef(record));
}

// Writes the record to a file atomically (see Storage::WriteFileAtomic).
template <Record R> bool SaveFile(const std::filesystem::path& path, R& record, Style style = Style::Pretty) {
    return Detail::SaveFile(path, Detail::MakeRef(record), style);
}

// The double that a float is written as: the value of the shortest decimal that reads back as
// exactly `value`, so 0.1f is written as 0.1. Non-finite input is returned unchanged.
double ShortestDouble(float value);

// Narrows a stored number to a float the way the hardware rounds; false when it is beyond float
// range. Values just past FLT_MAX that still round to it (as "3.4028235e+38" does) are accepted.
bool NarrowToFloat(double value, float& out);

} // namespace Json

} // namespace Quellhorn::Engine
