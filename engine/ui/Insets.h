#pragma once

namespace Quellhorn::Engine {

// Distances inward from the four edges of a rectangle, in the rectangle's own units: a mask's
// padding, a layout group's padding.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Insets&) const = default;
};

} // namespace Quellhorn::Engine
