#pragma once

#include "engine/Math.h"

#include <functional>

namespace Quellhorn::Engine {
class Transform;
}

namespace Quellhorn::Core {

// The look of the hero as the hero sees it: the view's place, its animations and its hit flash.
// The hero drives every character through this, so a character's art can be built any way its
// template likes. The implementing component lives on the view object, under the hero.
class ICharacterBehavior {
public:
    virtual ~ICharacterBehavior() = default;

    // The view's own transform.
    virtual Engine::Transform& Transform() = 0;
    // The point the hero is aimed at within the view, or null when the view has none.
    virtual Engine::Transform* CenterTransform() = 0;
    // Tells the animations how fast the hero moves (the input's length, 0 to 1).
    virtual void SetSpeed(float speed) = 0;
    // Sets the view's local scale; a negative x faces left.
    virtual void SetLocalScale(Engine::Vector3 scale) = 0;
    // Sets the sorting order the hero's sprite is drawn with.
    virtual void SetSortingOrder(int sortingOrder) = 0;
    // Plays the rise after a revive.
    virtual void PlayReviveAnimation() = 0;
    // Plays the fall at a defeat.
    virtual void PlayDefeatAnimation() = 0;
    // Flashes the hit colour over the sprite, then runs `onFinish` (may be empty); does nothing,
    // `onFinish` included, while a flash runs.
    virtual void FlashHit(std::function<void()> onFinish) = 0;
};

} // namespace Quellhorn::Core
