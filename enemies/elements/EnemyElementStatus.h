#pragma once

#include "enemies/elements/ElementType.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <array>
#include <cstdint>

namespace Quellhorn::Core::Enemy {
class EnemyBehavior;
}

namespace Quellhorn::Gameplay {

// The elements one enemy holds: when each ends in game time, and how many burn stacks it
// carries. The enemy adds it on its first hit and never removes it, so it rides along through
// the pool; it forgets everything when its object is deactivated, so that an enemy taken again
// from its pool never starts its new life burning or chilled by its last one. It owns the burn's
// rhythm too, since the stacks and their end live here.
class EnemyElementStatus : public Engine::Component {
public:
    // The most burn stacks an enemy carries.
    static constexpr int32_t MaxBurnStacks = 3;
    // Rendered frames between two burn ticks.
    static constexpr int64_t BURN_TICK_FRAMES = 30;
    // Share of the base damage each burn stack deals per tick.
    static constexpr float BURN_TICK_FACTOR = 0.15f;
    // Extra damage taken per burn stack, and while chilled.
    static constexpr float BURN_DAMAGE_TAKEN_PER_STACK = 0.05f;
    static constexpr float CHILL_DAMAGE_TAKEN = 0.15f;
    // Speed factor while chilled.
    static constexpr float CHILL_SPEED = 0.7f;

    // A new record holds nothing, so it joins neither per-frame pass until an element is laid.
    EnemyElementStatus() {
        SetWantsUpdate(false);
        SetWantsLateUpdate(false);
    }

    // The elements held: `Burn` while any stack remains, `Chill` and `Shock` while unexpired.
    ElementType ActiveElements() const;
    // The burn stacks, 0 to `MaxBurnStacks`.
    int32_t BurnStacks() const { return burnStacks; }
    // The factor on every hit this enemy takes.
    float DamageTakenMultiplier() const;
    // The factor on this enemy's walking speed.
    float SpeedMultiplier() const;

    // Lays `element` for `duration` game seconds from now, replacing its previous end; a burn
    // also adds a stack up to the cap.
    void ApplyElement(ElementType element, float duration);
    // Whether `element` is held now (strictly before its end).
    bool HasElement(ElementType element) const;
    // The game time at which `element` ends; 0 when it was never laid or has been cleared.
    float GetExpiry(ElementType element) const;
    // Makes `enemy` the holder told of every change of the chill's end, which it reads for its
    // walk every frame without visiting this record.
    void BindHolder(Core::Enemy::EnemyBehavior& enemy);
    // Hurts `enemy` by `baseDamage` × 0.15 per burn stack, without an element.
    void TickBurnDamage(Core::Enemy::EnemyBehavior* enemy, float baseDamage);

    // Drops the elements whose end has come.
    void OnUpdate() override;
    // Clears a finished burn, and ticks a running one on its frame rhythm.
    void OnLateUpdate() override;
    // Forgets every element and stack: the enemy is going back to its pool.
    void OnDisable() override;
    // Tells the enemy that holds this record to let go of it.
    void OnDestroy() override;

private:
    // The slot of a single element flag in `expiryTimes`, or -1 for anything else (None, or a
    // mask of several, which are never laid).
    static int SlotOf(ElementType element);
    // Tells the holder when the chill ends now.
    void ShowChillToHolder() const;

    // When each element ends, by `SlotOf`, for the elements named in `stored`: a record per
    // element, kept inside the component because every enemy asks for its chill every frame.
    std::array<float, 3> expiryTimes{};
    uint32_t stored = 0;
    int32_t burnStacks = 0;
    Engine::Ref<Core::Enemy::EnemyBehavior> holder;
};

} // namespace Quellhorn::Gameplay
