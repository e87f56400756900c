/*
 * Reads and writes the world positions of two scene objects, looking both up again on every call,
 * so a moving target is followed. Test IsValid before using a position: the (0, 0) given for a
 * destroyed object looks like a real place.
 */
#include "core/easing/PositionEasingJobAnimation.h"

namespace Quellhorn::Core::Easing {

PositionEasingJobAnimation::PositionEasingJobAnimation(Engine::Transform& moved, Engine::Transform& target,
                                                       float duration, float delay, bool unscaledTime,
                                                       Easing::EasingType type)
    : EasingJobAnimation(duration, delay, unscaledTime, type), transform(&moved.gameObject()),
      targetTransform(&target.gameObject()) {}

Engine::Vector2 PositionEasingJobAnimation::Position() const {
    Engine::GameObject* object = transform.Get();
    return object ? Engine::Vector2(object->transform().position()) : Engine::Vector2{};
}

void PositionEasingJobAnimation::SetPosition(Engine::Vector2 value) {
    // Depth is overwritten, not kept: an object at (1, 2, 5) sent to (3, 4) ends at (3, 4, 0).
    if (Engine::GameObject* object = transform.Get())
        object->transform().SetPosition({value.x, value.y, 0});
}

Engine::Vector2 PositionEasingJobAnimation::Target() const {
    Engine::GameObject* object = targetTransform.Get();
    return object ? Engine::Vector2(object->transform().position()) : Engine::Vector2{};
}

bool PositionEasingJobAnimation::IsValid() const {
    return EasingJobAnimation::IsValid() && transform && targetTransform;
}

} // namespace Quellhorn::Core::Easing
