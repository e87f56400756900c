/*
 * Turns a screen size into a canvas scale factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

float CanvasScaler::ComputeScaleFactor(int width, int height) const {
    // The sides of the reference are divisors below, so one of zero or less falls back to the
    // constant factor.
    if (mode == ScaleMode::ConstantPixelSize || reference.x <= 0 || reference.y <= 0)
        return constant;
    const float widthRatio = static_cast<float>(width) / reference.x;
    const float heightRatio = static_cast<float>(height) / reference.y;
    switch (matchMode) {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // With reference 800x600, screen 1600x600 and match 0.5, the logs 1 and 0 blend to 0.5, giving
    // about 1.41.
    return std::exp2(Mathf::LerpUnclamped(std::log2(widthRatio), std::log2(heightRatio), match));
}

} // namespace Quellhorn::Engine
