#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace Quellhorn::Engine {

float CanvasScaler::ComputeScaleFactor(int width, int height) const {
    if (mode == ScaleMode::ConstantPixelSize || reference.x <= 0 || reference.y <= 0)
        return constant;
    float byWidth = std::log2(static_cast<float>(width) / reference.x);
    float byHeight = std::log2(static_cast<float>(height) / reference.y);
    return std::exp2(Mathf::LerpUnclamped(byWidth, byHeight, match));
}

} // namespace Quellhorn::Engine
