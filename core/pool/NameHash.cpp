/*
 * Walks the UTF-8 text one code point at a time and feeds its UTF-16 units alternately into two
 * running sums, the first unit into `h1`. The arithmetic is unsigned so that overflow wraps, and
 * the sums are joined only at the end.
 */
#include "core/pool/NameHash.h"

namespace Quellhorn::Core::Pool {

namespace {

// Decodes the next code point of UTF-8 text at `at`, advancing it; malformed bytes read as
// U+FFFD one byte at a time, so any input hashes.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    constexpr uint32_t replacement = 0xFFFD;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(at++);
    if (lead < 0x80)
        return lead;
    int extra = -1;
    if (lead >= 0xC2 && lead <= 0xDF)
        extra = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        extra = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        extra = 3;
    if (extra < 0 || at + static_cast<size_t>(extra) > text.size())
        return replacement;
    // Keeps the lead byte's payload: five, four or three bits for one, two or three continuation
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t point = lead & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        uint8_t next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80)
            return replacement;
        point = (point << 6) | (next & 0x3Fu);
    }
    static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values past the Unicode range. `at` is still just
    // after the lead byte, so E0 80 80 reads as three replacements.
    if (point < smallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return replacement;
    at += static_cast<size_t>(extra);
    return point;
}

} // namespace

int32_t NameHash(std::string_view name) {
    uint32_t h1 = 5381, h2 = 5381;
    bool second = false;
    auto add = [&](uint32_t unit) {
        if (second)
            h2 = (h2 * 33) ^ unit;
        else
            h1 = (h1 * 33) ^ unit;
        second = !second;
    };
    for (size_t at = 0; at < name.size();) {
        uint32_t point = NextCodePoint(name, at);
        if (point == 0)
            break;
        if (point >= 0x10000) {
            // U+1F600 becomes 0xF600 here, then the units D83D and DE00.
            point -= 0x10000;
            add(0xD800 + (point >> 10));
            add(0xDC00 + (point & 0x3FF));
        } else {
            add(point);
        }
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

} // namespace Quellhorn::Core::Pool
