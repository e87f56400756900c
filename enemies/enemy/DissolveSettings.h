#pragma once

#include "core/easing/EasingCurve.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace Quellhorn::Core::Enemy {

// The shape of an enemy's death: how long its sprite takes to dissolve, the colour it darkens to
// meanwhile and the curve the dissolve follows over normalised time. Shared by every enemy kind.
struct DissolveSettings {
    // Seconds of game time the dissolve lasts; above 0.
    float duration = 0.5f;
    // The overlay colour the dying sprite ends at.
    Engine::Color dissolveColor{0, 0, 0, 1};
    // The dissolve amount (0 whole to 1 gone) over normalised time 0..1; a straight line by default.
    Easing::EasingCurve dissolveCurve{{{0, 0, 1, 1}, {1, 1, 1, 1}}};

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("duration", duration, Engine::Limit::Seconds);
        visitor.Field("dissolveColor", dissolveColor);
        visitor.Field("dissolveCurve", dissolveCurve);
    }
};

} // namespace Quellhorn::Core::Enemy
