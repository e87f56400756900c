/*
 * Registers the template of a ground marker and runs its showings. Play starts the Show routine,
 * which sets the size frame by frame, reports the finish and switches the object off, while a late
 * update moves the object towards a followed target. Disabling the object ends both, so the next
 * showing needs its own Follow.
 */
#include "enemies/warning/WarningCircleBehavior.h"

#include "core/easing/EasingFunctions.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace Quellhorn::Core::Enemy {

namespace {

// The circle lies on the ground: above the field, under enemies and their shadows.
constexpr int CIRCLE_SORTING_ORDER = 5;
constexpr const char* CIRCLE_SPRITE = "warning_circle";

void BuildWarningCircle(Engine::GameObject& root) {
    Engine::SpriteLibrary::LoadDefaultSheet();
    auto& renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(CIRCLE_SPRITE);
    renderer.SetDrawMode(Engine::SpriteDrawMode::Sliced);
    renderer.SetSize({0, 0});
    renderer.SetSortingOrder(CIRCLE_SORTING_ORDER);
    root.AddComponent<WarningCircleBehavior>().sprite = &renderer;
}

Engine::StartupHook registerTemplate{
    Engine::StartupPhase::ProcessStart,
    [] { Engine::Template::Register(WarningCircleBehavior::POOL_NAME, &BuildWarningCircle); }};

} // namespace

void WarningCircleBehavior::OnCreate() {
    if (!sprite)
        sprite = gameObject().GetComponent<Engine::SpriteRenderer>();
}

void WarningCircleBehavior::Play(float size, float spawnDuration, float stayDuration,
                                 std::function<void()> onFinish) {
    routine.Stop();
    SetSize(0);
    routine = StartRoutine(Show(size, spawnDuration, stayDuration, std::move(onFinish)));
}

Engine::Routine WarningCircleBehavior::Show(float size, float spawnDuration, float stayDuration,
                                            std::function<void()> onFinish) {
    // The number taken here stays with this routine while the member moves on: if this showing is
    // 3 and another Show begins, the member becomes 4 and the comparisons below tell the two
    // apart.
    const uint64_t showing = ++showings;
    float elapsed = 0;
    // A duration of 0 or less skips the loop, so the division never sees 0 and the circle has its
    // full size at once.
    while (elapsed < spawnDuration) {
        SetSize(size * Easing::EasingFunctions::SineOut(elapsed / spawnDuration));
        co_await Engine::WaitFrame();
        elapsed += Engine::Time::deltaTime();
    }
    // The loop ends without drawing its last step, so the exact size is set here.
    SetSize(size);
    // A wait of 0 would still last a frame; a circle without a stay finishes with its growth.
    if (stayDuration > 0)
        co_await Engine::WaitSeconds(stayDuration);
    if (onFinish)
        onFinish();
    // A handler that played the circle again owns it now: neither report nor take that down.
    if (showing != showings)
        co_return;
    onFinished(*this);
    if (showing == showings)
        gameObject().SetActive(false);
}

void WarningCircleBehavior::Follow(Engine::Transform* target, Engine::Vector3 offset, float drag) {
    // Held as a reference to the target's object rather than as the raw pointer, so that
    // OnLateUpdate can notice when the target is gone.
    followTarget = target ? &target->gameObject() : nullptr;
    followOffset = offset;
    // A share above 1 would overshoot the goal, and one below 0 would move away from it.
    followDrag = std::clamp(drag, 0.0f, 1.0f);
    isFollowing = target != nullptr;
}

void WarningCircleBehavior::StopFollowing() {
    isFollowing = false;
    followTarget = nullptr;
}

void WarningCircleBehavior::SetSize(float size) {
    if (Engine::SpriteRenderer* renderer = sprite.Get())
        renderer->SetSize({size, size * 0.5f});
}

void WarningCircleBehavior::OnLateUpdate() {
    if (!isFollowing)
        return;
    Engine::GameObject* target = followTarget.Get();
    // Losing the target ends only the follow; the showing runs on where the circle stands.
    if (!target) {
        StopFollowing();
        return;
    }
    const Engine::Vector3 at = transform().position();
    const Engine::Vector3 goal = target->transform().position() + followOffset;
    // With a drag of 0.25 and a resting goal 8 units away, this frame covers 2 units and the next
    // 1.5 of the remaining 6.
    transform().SetPosition(at + (goal - at) * followDrag);
}

void WarningCircleBehavior::OnDisable() {
    routine.Stop();
    StopFollowing();
}

} // namespace Quellhorn::Core::Enemy
