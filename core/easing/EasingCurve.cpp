#include "core/easing/EasingCurve.h"

#include <algorithm>

namespace Quellhorn::Core::Easing {

void EasingKeyframe::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("value", value);
    visitor.Field("inTangent", inTangent);
    visitor.Field("outTangent", outTangent);
}

EasingCurve::EasingCurve(std::vector<EasingKeyframe> keys) : keyframes(std::move(keys)) {
    SortKeys();
}

float EasingCurve::Evaluate(float t) const {
    if (keyframes.empty())
        return 0;
    if (!(t > keyframes.front().time))
        return keyframes.front().value;
    if (!(t < keyframes.back().time))
        return keyframes.back().value;
    auto after = std::upper_bound(keyframes.begin(), keyframes.end(), t,
                                  [](float value, const EasingKeyframe& key) { return value < key.time; });
    const EasingKeyframe& right = *after;
    const EasingKeyframe& left = *(after - 1);
    float span = right.time - left.time;
    if (span <= 0)
        return right.value;
    float s = (t - left.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * left.value + h10 * span * left.outTangent + h01 * right.value + h11 * span * right.inTangent;
}

void EasingCurve::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("keys", keyframes);
    if (visitor.IsReading())
        SortKeys();
}

void EasingCurve::SortKeys() {
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const EasingKeyframe& a, const EasingKeyframe& b) { return a.time < b.time; });
}

} // namespace Quellhorn::Core::Easing
