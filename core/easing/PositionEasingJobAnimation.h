#pragma once

#include "core/easing/EasingJobAnimation.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quellhorn::Core::Easing {

// A batched tween that flies one scene object towards another, possibly moving, one on the plane
// of depth 0. Both objects are held as references: when either is destroyed the record becomes
// invalid and the runner drops it without its finish action, so nothing is written into a
// destroyed object.
class PositionEasingJobAnimation : public EasingJobAnimation {
public:
    // Flies `transform`'s object to `targetTransform`'s object; timing as in the base record.
    PositionEasingJobAnimation(Engine::Transform& transform, Engine::Transform& targetTransform,
                               float duration, float delay, bool useUnscaledTime,
                               Easing::EasingType easingType);

    // The moved object's world position (x, y); (0, 0) once it is destroyed.
    Engine::Vector2 Position() const;
    // Places the moved object at world (x, y, 0); does nothing once it is destroyed.
    void SetPosition(Engine::Vector2 value);
    // The target object's world position (x, y); (0, 0) once it is destroyed.
    Engine::Vector2 Target() const;
    // False once either object has been destroyed or the flag was cleared.
    bool IsValid() const override;

private:
    Engine::Ref<Engine::GameObject> transform;
    Engine::Ref<Engine::GameObject> targetTransform;
};

} // namespace Quellhorn::Core::Easing
