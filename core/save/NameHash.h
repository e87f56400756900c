#pragma once

#include <cstdint>
#include <string_view>

namespace Quellhorn::Core::Save {

// The 32-bit key of save cells, sounds and pools: a hash of a name's UTF-16 code units that ends
// at the first NUL unit. Stored saves are keyed by it, so it must give the same value on every
// run, device and build; it never changes.
int32_t NameHash(std::u16string_view text);

// The same over UTF-8 text, read as the UTF-16 units it stands for; a malformed byte counts as
// U+FFFD, as it would once decoded.
int32_t NameHash(std::string_view utf8);

} // namespace Quellhorn::Core::Save
