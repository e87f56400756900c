/*
 * Turns the hero's requests into animator parameters and sprite properties, and drops a request
 * when the animator or sprite it needs is absent. The hit flash is the one effect with state:
 * flashTween holds the half that is running, first the climb to hitColor and then the way back.
 */
#include "run/player/CharacterBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "engine/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace Quellhorn::Core {

namespace {

// The animator parameters, hashed once on first use.
int SpeedHash() {
    static const int hash = Engine::Animator::StringToHash("Speed");
    return hash;
}
int DefeatHash() {
    static const int hash = Engine::Animator::StringToHash("Defeat");
    return hash;
}
int ReviveHash() {
    static const int hash = Engine::Animator::StringToHash("Revive");
    return hash;
}

} // namespace

Engine::Transform& CharacterBehavior::Transform() {
    return transform();
}

Engine::Transform* CharacterBehavior::CenterTransform() {
    Engine::GameObject* center = centerTransform.Get();
    return center ? &center->transform() : nullptr;
}

void CharacterBehavior::SetSpeed(float speed) {
    if (Engine::Animator* played = animator.Get())
        played->SetFloat(SpeedHash(), speed);
}

void CharacterBehavior::SetLocalScale(Engine::Vector3 scale) {
    transform().SetLocalScale(scale);
}

void CharacterBehavior::SetSortingOrder(int sortingOrder) {
    if (Engine::SpriteRenderer* sprite = playerSpriteRenderer.Get())
        sprite->SetSortingOrder(sortingOrder);
}

void CharacterBehavior::PlayReviveAnimation() {
    if (Engine::Animator* played = animator.Get())
        played->SetTrigger(ReviveHash());
}

void CharacterBehavior::PlayDefeatAnimation() {
    if (Engine::Animator* played = animator.Get())
        played->SetTrigger(DefeatHash());
}

void CharacterBehavior::FlashHit(std::function<void()> onFinish) {
    Engine::SpriteRenderer* sprite = playerSpriteRenderer.Get();
    if (!sprite || Easing::EasingExtensions::ExistsAndActive(flashTween))
        return;
    // Both ends of the flash share the colour and differ only in alpha, so the overlay changes
    // strength but not hue on the way in and out.
    Engine::Color transparent = hitColor;
    transparent.a = 0;
    sprite->SetColor(Engine::SpriteRenderer::overlayId, transparent);
    flashTween = Easing::EasingExtensions::DoColor(*sprite, Engine::SpriteRenderer::overlayId, hitColor,
                                                   FLASH_HALF_DURATION);
    // The way back is chained from the peak, so the flash counts as running until it ends.
    flashTween->SetOnFinish([this, transparent, finish = std::move(onFinish)] {
        // The sprite is looked up again because it may be gone once the first half has ended; then
        // the way back is skipped and the callback does not run.
        Engine::SpriteRenderer* flashed = playerSpriteRenderer.Get();
        if (!flashed)
            return;
        flashTween = Easing::EasingExtensions::DoColor(*flashed, Engine::SpriteRenderer::overlayId,
                                                       transparent, FLASH_HALF_DURATION);
        // The caller's callback hangs on the second half, so it runs after both halves, about 0.05
        // + 0.05 = 0.1 seconds after the hit.
        flashTween->SetOnFinish(finish);
    });
}

} // namespace Quellhorn::Core
