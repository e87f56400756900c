#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/player/ICharacterBehavior.h"

#include <memory>

namespace Quellhorn::Engine {
class Animator;
class GameObject;
class SpriteRenderer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core {

// The usual character view: one sprite played by an animator, with the parameters "Speed"
// (float), "Defeat" and "Revive" (triggers), and a hit flash drawn as the sprite's "_Overlay"
// colour. It owns the running flash so that a second hit during a flash does not restart it.
class CharacterBehavior : public Engine::Component, public ICharacterBehavior {
public:
    // Seconds of each half of the hit flash (in, then out).
    static constexpr float FLASH_HALF_DURATION = 0.05f;

    // Design-time: the hero's sprite; may be empty.
    Engine::Ref<Engine::SpriteRenderer> playerSpriteRenderer;
    // Design-time: the animator of the view; may be empty.
    Engine::Ref<Engine::Animator> animator;
    // Design-time: the colour of the hit flash at its peak.
    Engine::Color hitColor = Engine::Color::White();
    // Design-time: the point the hero is aimed at; may be empty.
    Engine::Ref<Engine::GameObject> centerTransform;

    Engine::Transform& Transform() override;
    Engine::Transform* CenterTransform() override;
    void SetSpeed(float speed) override;
    void SetLocalScale(Engine::Vector3 scale) override;
    void SetSortingOrder(int sortingOrder) override;
    void PlayReviveAnimation() override;
    void PlayDefeatAnimation() override;
    void FlashHit(std::function<void()> onFinish) override;

private:
    std::shared_ptr<Easing::IEasingCoroutine> flashTween;
};

} // namespace Quellhorn::Core
