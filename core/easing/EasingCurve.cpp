/*
 * Keeps an authored curve's keys sorted and reads values from them. The constructor and a reading
 * Visit both go through Take, and Evaluate relies on that order for its end tests and its binary
 * search.
 */
#include "core/easing/EasingCurve.h"

#include <algorithm>

namespace Quellhorn::Core::Easing {

void EasingKeyframe::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("value", value);
    visitor.Field("inTangent", inTangent);
    visitor.Field("outTangent", outTangent);
}

EasingCurve::EasingCurve(std::vector<EasingKeyframe> keys) {
    Take(std::move(keys));
}

const std::vector<EasingKeyframe>& EasingCurve::None() {
    static const std::vector<EasingKeyframe> none;
    return none;
}

float EasingCurve::Evaluate(float t) const {
    const std::vector<EasingKeyframe>& sorted = keys();
    if (sorted.empty())
        return 0;
    // Written as a negation so that a NaN time also ends here, with the first key's value, and
    // never reaches the search.
    if (!(t > sorted.front().time))
        return sorted.front().value;
    if (!(t < sorted.back().time))
        return sorted.back().value;
    // The end tests leave t strictly inside the keys, so a first key later than t exists and has
    // another before it.
    auto after = std::upper_bound(sorted.begin(), sorted.end(), t,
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
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
    // keys (0, 0) and (2, 1) and flat tangents, t = 0.5 gives s = 0.25 and the value 0.15625.
    return h00 * left.value + h10 * span * left.outTangent + h01 * right.value + h11 * span * right.inTangent;
}

void EasingCurve::Visit(Engine::RecordVisitor& visitor) {
    std::vector<EasingKeyframe> visited = keys();
    visitor.Field("keys", visited);
    if (visitor.IsReading())
        Take(std::move(visited));
}

void EasingCurve::Take(std::vector<EasingKeyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const EasingKeyframe& a, const EasingKeyframe& b) { return a.time < b.time; });
    // A new list replaces the old one, so curves copied earlier keep the keys they share.
    keyframes = std::make_shared<const std::vector<EasingKeyframe>>(std::move(keys));
}

} // namespace Quellhorn::Core::Easing
