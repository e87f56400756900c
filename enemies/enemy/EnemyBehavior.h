#pragma once

#include "core/save/NameHash.h"
#include "enemies/elements/ElementType.h"
#include "enemies/enemy/DissolveSettings.h"
#include "enemies/enemy/EnemyData.h"
#include "enemies/waves/WaveOverride.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "run/projectiles/Effect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Quellhorn::Gameplay {
class EnemyElementStatus;
}

namespace Quellhorn::Engine {
class Animator;
class Collider2D;
class Rigidbody2D;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {

// The component on every enemy and boss. It walks toward the hero, toward a point it was sent to
// or along a rush line; it takes damage from projectiles and abilities (with the hit flash, the
// scale punch, the "Hit" sound and the floating number); it dies with a flash and a dissolve, or
// is hidden at once; and it carries the speed and damage effects abilities attach to it. The
// spawner takes enemies from pools, configures them (data, wave override, rush line, place) and
// calls `Play`; an enemy gives itself back to its pool by deactivating its object. It owns the
// tweens of its flash, punch, kick-back and fade-in so a second hit never restarts one. Its
// object lies on physics layer `LAYER`, which is how the hero's contacts tell enemies from
// enemy projectiles.
class EnemyBehavior : public Engine::Component {
public:
    // The physics layer of every enemy's object.
    static constexpr int LAYER = 7;
    // The ids of the material values "_Overlay" (the hit overlay colour) and "_Disolve" (the
    // dissolve amount).
    static constexpr int OVERLAY = Engine::SpriteRenderer::overlayId;
    static constexpr int DISOLVE = Engine::SpriteRenderer::dissolveId;
    // The sound of a hit.
    inline static const int32_t HIT_HASH = Save::NameHash("Hit");
    // The frame in which any enemy last played "Hit"; 0 at every engine start.
    static inline int64_t lastFrameHitSound = 0;

    // Real seconds between two numbers, and between two "Hit" sounds, of one enemy.
    static constexpr float DAMAGE_TEXT_INTERVAL = 0.2f;
    static constexpr float HIT_SOUND_INTERVAL = 0.2f;
    // Game seconds a rusher lives before it may be hidden once unseen.
    static constexpr float RUSH_HIDE_AGE = 2;
    // Real seconds between two turns of the facing.
    static constexpr float TURN_INTERVAL = 0.1f;
    // How far (world units) and how long (game seconds) a kick-back pushes.
    static constexpr float KICK_BACK_DISTANCE = 0.6f;
    static constexpr float KICK_BACK_DURATION = 0.15f;
    // Game seconds of each half of the hit flash and of the scale punch, and of the fade-in.
    static constexpr float FLASH_HALF_DURATION = 0.05f;
    static constexpr float PUNCH_HALF_DURATION = 0.07f;
    static constexpr float FADE_IN_DURATION = 0.2f;

    // The run-time state that the walk reads every frame comes first, together, so that a walk
    // over thousands of enemies touches as few cache lines of each as it can: what an ordinary
    // chaser reads fits in the 40 bytes after the component's own.
    // Health points now; the enemy is alive while HP is above 0. HP keeps its last value while
    // pooled; `Play` refills it.
    float HP = 1;
    // World units per second before effects, set by `Play`.
    float Speed = 0;
    // Whether the per-frame move runs; heads for `CustomPoint` when `IsMovingToCustomPoint`.
    bool IsMoving = false;
    bool IsMovingToCustomPoint = false;
    // A rusher runs along `RushDirection` (not normalised) instead of chasing.
    bool IsRushing = false;

private:
    // The end of the record's chill, kept here by the record so the walk reads no other object.
    float chillEnd = -std::numeric_limits<float>::infinity();
    // The element record, added on the first hit and kept with the object; held here so the walk
    // does not search the components of every enemy every frame. A plain pointer, read by every
    // enemy every frame: the record clears it when it is destroyed (`ForgetElementStatus`).
    Gameplay::EnemyElementStatus* elementStatus = nullptr;
    std::array<std::vector<std::shared_ptr<Effect>>, 2> appliedEffects;

protected:
    // The game time a kind's own per-frame action waits for (a shooter's next volley), kept with
    // the move's state so that its walk reads no further line while it waits.
    float actionReadyAt = 0;

public:
    // Health points at most, set by `Play`.
    float MaxHP = 0;
    // Game seconds at `Play`.
    float SpawnTime = 0;
    Engine::Vector2 RushDirection;
    Engine::Vector2 CustomPoint;

private:
    float lastTimeSwitchedDirection = 0;

public:
    // Design-time tuning, set by the kind's template.
    // World units per second.
    float speed = 0;
    // Contact damage factor; the stage's scaled enemy damage multiplies it.
    float damage = 1;
    // Health factor; the stage's scaled enemy health multiplies it.
    float hp = 0;
    // Whether a projectile's kick-back moves it.
    bool canBeKickedBack = true;
    // Whether `Play` fades the sprite in.
    bool shouldFadeIn = false;
    // Strength of the scale punch on a hit.
    float hitScaleAmount = 0.2f;
    // Peak colour of the hit flash.
    Engine::Color hitColor = Engine::Color::White();
    // The death dissolve.
    DissolveSettings dissolveSettings;
    // Design-time references; any left empty is looked up on the object at creation.
    // Its simulation is off during a kick-back.
    Engine::Ref<Engine::Rigidbody2D> rb;
    // Its visibility is the enemy's; it carries the flash and the dissolve.
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    // The shadow under the enemy; may stay empty.
    Engine::Ref<Engine::SpriteRenderer> shadowSprite;
    // Its bounds give `Center`.
    Engine::Ref<Engine::Collider2D> enemyCollider;
    // Plays the kind's walk; a hit that does not kill sets its "Hit" trigger. May stay empty.
    Engine::Ref<Engine::Animator> animator;

    // The rest of the run-time state.
    // The catalogue entry, set by the spawner; owned by the catalogue, which outlives the run.
    const EnemyData* Data = nullptr;
    // The wave's changes, set by the spawner, cleared at death and hide; may be null.
    std::shared_ptr<const Enemy::WaveOverride> WaveOverride;
    // While set, nothing hurts the enemy.
    bool IsInvulnerable = false;
    // Set by the boss flow.
    bool ShouldSpawnChestOnDeath = false;
    bool IsBoss = false;
    // Game seconds at which this enemy last touched the hero; written by the hero.
    float LastTimeDamagedPlayer = 0;
    // Where the spawner lists this enemy, written and read only by it; the spawner checks it
    // against its list, so a stale value just means "not listed".
    size_t SpawnerSlot = static_cast<size_t>(-1);

    // Raised with this enemy when it starts dying; the object is still active and HP is 0 or less.
    Engine::Event<EnemyBehavior&> onEnemyDied;
    // Raised with this enemy when it is removed without dying, just before it is deactivated.
    Engine::Event<EnemyBehavior&> onEnemyHidden;
    // Raised on every hit with the new health and the maximum, health points.
    Engine::Event<float, float> onHealthChanged;

    // True while HP is above 0 (not whether its object still exists).
    bool IsAlive() const { return HP > 0; }
    // True while a camera sees the sprite.
    bool IsVisible() const;
    // The centre of the collider's bounds, where abilities aim; the position without a collider.
    Engine::Vector2 Center() const;

    // Set-up by the spawner, before `Play`.
    void SetData(const EnemyData* data) { Data = data; }
    void SetWaveOverride(std::shared_ptr<const Enemy::WaveOverride> value) {
        WaveOverride = std::move(value);
    }
    // Sets the design-time contact damage factor.
    void SetDamage(float value) { damage = value; }
    // Makes the enemy a rusher along `direction`.
    virtual void SetRushDirection(Engine::Vector2 direction);

    // Starts a life: speed and health from the design values, the stage and the wave.
    virtual void Play();
    // Removes the enemy without dying: no death event, no drops; deactivated at once.
    virtual void Hide();
    // Sets HP to 0 and dies without the flash; nothing when the enemy is not alive.
    virtual void Kill();
    // Starts dying: raises `onEnemyDied`, then dissolves (after a flash when `flash` is set) and
    // deactivates when the dissolve ends.
    virtual void Die(bool flash = true);

    // Takes `value` health points, times the damage-taken and relic multipliers.
    void TakeDamage(float value) { TakeDamage(value, Gameplay::ElementType::None, 0); }
    // The same, first laying `element` for `elementDuration` game seconds and setting off any
    // combo it makes.
    virtual void TakeDamage(float value, Gameplay::ElementType element, float elementDuration);

    // Attaches an effect; the same object twice counts once. It stays until removed, a death or a hide.
    void AddEffect(const std::shared_ptr<Effect>& effect);
    void AddEffects(const std::vector<std::shared_ptr<Effect>>& effects);
    // Detaches that effect object, if attached.
    void RemoveEffect(const std::shared_ptr<Effect>& effect);
    // Lets go of `status` when it is the record this enemy holds; the record calls it as it is
    // destroyed.
    void ForgetElementStatus(const Gameplay::EnemyElementStatus& status) {
        if (elementStatus == &status)
            elementStatus = nullptr;
    }
    // Told by the element record when its chill ends (game seconds); `held` is false while it
    // holds no chill.
    void SetChillEnd(float end, bool held) {
        chillEnd = held ? end : -std::numeric_limits<float>::infinity();
    }
    // The effects attached of `type`.
    const std::vector<std::shared_ptr<Effect>>& AppliedEffects(EffectType type) const {
        return appliedEffects[static_cast<size_t>(type)];
    }

    // The contact damage dealt to the hero, health points.
    virtual float GetDamage() const;
    // The drop list rolled at death: the wave's when it overrides drops, else the catalogue's.
    const std::vector<EnemyDropData>& GetDropData() const;

    // Wires the references left empty and remembers the shadow's alpha.
    void OnCreate() override;
    // The move.
    void OnUpdate() override;
    // Forgets the rush line and the point it was heading for.
    void OnDisable() override;
    // A touching player projectile hurts, pushes and attaches its effects.
    void OnTriggerEnter(Engine::Collider2D& other) override;

protected:
    // True while the punch of a hit squeezes the body (turning it then would fight the punch).
    bool IsHitScaling() const;
    // Flashes the overlay to `hitColor` and back; then clears the material values when
    // `resetMaterial` is set, and runs `onFinish` if given.
    void FlashHit(bool resetMaterial, std::function<void()> onFinish);
    // Pushes the enemy away from `point` (world units) for a moment.
    void KickBack(Engine::Vector2 point);
    // The factor of every attached effect of `type`.
    float EffectsModifier(EffectType type) const;
    // The sprite's material values back to whole and untinted.
    void RestoreMaterial();

private:
    void ShowDamageText(float value);
    void PlayHitSound();
    void PunchScale();
    void StartDissolve(bool flash);
    void FinishDissolve();
    void ClearRunState();
    void SetSimulated(bool value);
    void SetColliderEnabled(bool value);

    float shadowAlpha = 1;
    float damageTextValue = 0;
    float lastTimeDamageText = 0;
    float lastTimeHitSound = 0;
    std::shared_ptr<Easing::IEasingCoroutine> kickBackTween, flashTween, scaleTween, fadeInTween;
    // The death's darkening and shadow fade, stopped when the dissolve ends so that neither
    // writes on the pooled object after it.
    std::shared_ptr<Easing::IEasingCoroutine> darkenTween, shadowTween;
};

} // namespace Quellhorn::Core::Enemy
