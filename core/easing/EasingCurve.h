#pragma once

#include "engine/Json.h"

#include <memory>
#include <vector>

namespace Quellhorn::Core::Easing {

// One key of an authored curve: the value at `time`, with the slopes (value per unit of time) on
// its left (`inTangent`) and its right (`outTangent`).
struct EasingKeyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void Visit(Engine::RecordVisitor& visitor);
};

// An authored easing shape from design-time data, used by a routine in place of a named curve.
// It owns its keys, kept in ascending time; between two keys the value follows the cubic Hermite
// segment given by their values and tangents, and outside the keys it holds the nearest key's
// value. A curve without keys reads 0 everywhere. Copies share the keys, which never change once
// read, so a routine taking a copy of a curve (every enemy's death dissolve) allocates nothing.
class EasingCurve {
public:
    EasingCurve() = default;
    // Takes the keys in any order; they are sorted by time.
    explicit EasingCurve(std::vector<EasingKeyframe> keyframes);

    // The curve's value at `t` (same unit as the keys' times).
    float Evaluate(float t) const;
    // The keys, in ascending time.
    const std::vector<EasingKeyframe>& keys() const { return keyframes ? *keyframes : None(); }

    void Visit(Engine::RecordVisitor& visitor);

private:
    static const std::vector<EasingKeyframe>& None();
    void Take(std::vector<EasingKeyframe> keys);

    std::shared_ptr<const std::vector<EasingKeyframe>> keyframes;
};

} // namespace Quellhorn::Core::Easing
