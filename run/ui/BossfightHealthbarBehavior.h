#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace Quellhorn::Engine {
class CanvasGroup;
class Label;
class RectMask;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {
class EnemyBehavior;
struct BossfightData;
} // namespace Quellhorn::Core::Enemy

namespace Quellhorn::Core {

// The boss's health bar at the top of the in-run screen during a fight: the boss's name over a
// fill cut from the right as its health falls. It follows one boss at a time, from its landing to
// its death, and lets go of it then. Its fades run in game time.
class BossfightHealthbarBehavior : public Engine::Component {
public:
    // Game seconds of the fade in and out.
    static constexpr float FADE_DURATION = 0.3f;

    // Design-time references; any may be empty.
    // The mask over the fill, whose right padding cuts it.
    Engine::Ref<Engine::RectMask> rectMask;
    Engine::Ref<Engine::Label> bossNameLabel;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Shows `data`'s name (nothing for null) and a full bar.
    void Init(const Enemy::BossfightData* data);
    // Activates the bar and fades it in from nothing.
    void Show();
    // Fades the bar out, then deactivates it.
    void Hide();
    // Follows `boss`: its health moves the fill, its death ends the following.
    void SetBoss(Enemy::EnemyBehavior* boss);
    // Shows `progress` of the fill from the left, clamped to 0..1 (not a number shows none).
    void SetProgress(float progress);
    // The boss followed, or null.
    Enemy::EnemyBehavior* Boss() const { return boss.Get(); }
    // The share of the fill shown now, 0..1.
    float Progress() const { return progress; }

    // Lets go of the boss.
    void OnDestroy() override;

private:
    void OnBossHealthChanged(float hp, float maxHP);
    void OnBossDied(Enemy::EnemyBehavior& died);
    void Release();

    Engine::Ref<Enemy::EnemyBehavior> boss;
    float progress = 1;
    std::shared_ptr<Easing::IEasingCoroutine> fade;
};

} // namespace Quellhorn::Core
