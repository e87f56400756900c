#pragma once

#include <cstdint>

namespace Quellhorn::Core::UI {

// Where a `ScalingLabelBehavior` places its icon and amount around its own anchor point.
enum class AligmentType : int32_t {
    Left = 0,
    Center = 1,
    Right = 2,
};

} // namespace Quellhorn::Core::UI
