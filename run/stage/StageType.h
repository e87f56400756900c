#pragma once

#include <cstdint>

namespace Quellhorn::Core {

// The kind of ground a stage is played on: an unbounded field, a corridor running up or across,
// or a closed rectangle.
enum class StageType : int32_t {
    Endless = 0,
    VerticalEndless = 1,
    HorizontalEndless = 2,
    Rect = 3,
};

// True for the four kinds above; a stored number outside them names no field.
constexpr bool IsKnownStageType(StageType type) {
    return type >= StageType::Endless && type <= StageType::Rect;
}

} // namespace Quellhorn::Core
