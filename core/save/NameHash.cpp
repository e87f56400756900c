#include "core/save/NameHash.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace Quellhorn::Core::Save {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Decodes UTF-8 into UTF-16 units, stopping at the first NUL since the hash ends there anyway.
std::u16string ToUtf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<uint8_t>(utf8[i]);
        if (byte == 0)
            break;
        if (byte < 0x80) {
            units.push_back(byte);
            ++i;
            continue;
        }
        size_t length = byte >= 0xF0 && byte <= 0xF4  ? 4
                        : byte >= 0xE0                ? 3
                        : byte >= 0xC2 && byte < 0xE0 ? 2
                                                      : 0;
        if (byte >= 0xF5)
            length = 0;
        uint32_t code = length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        size_t taken = 1;
        bool valid = length != 0 && i + length <= utf8.size();
        for (; valid && taken < length; ++taken) {
            auto next = static_cast<uint8_t>(utf8[i + taken]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                      (length == 4 && (code < 0x10000 || code > 0x10FFFF))))
            valid = false;
        if (!valid) {
            units.push_back(Replacement);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return units;
}

// The hash of UTF-16 units, or of ASCII bytes, which are their own units.
template <class Unit> int32_t HashUnits(std::basic_string_view<Unit> text) {
    auto unit = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(text[i]));
    };
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    for (size_t i = 0; i < text.size() && text[i] != 0; i += 2) {
        h1 = (h1 * 33) ^ unit(i);
        if (i + 1 >= text.size() || text[i + 1] == 0)
            break;
        h2 = (h2 * 33) ^ unit(i + 1);
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

} // namespace

int32_t NameHash(std::u16string_view text) {
    return HashUnits(text);
}

int32_t NameHash(std::string_view utf8) {
    // Names are nearly always plain ASCII (pooled objects hash theirs as they are made): hashed
    // as they stand, without a decoded copy.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        return HashUnits(utf8);
    return HashUnits(std::u16string_view(ToUtf16(utf8)));
}

} // namespace Quellhorn::Core::Save
