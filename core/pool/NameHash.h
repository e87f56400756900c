#pragma once

#include <cstdint>
#include <string_view>

namespace Quellhorn::Core::Pool {

// The 32-bit hash that keys pools by name: two interleaved ×33-XOR sums over the name's UTF-16
// code units (up to the first NUL unit), joined as h1 + h2 × 1566083941 with 32-bit wrap-around.
// Names are given in UTF-8. Stored keys depend on this exact function.
int32_t NameHash(std::string_view name);

} // namespace Quellhorn::Core::Pool
