#pragma once

#include "core/save/NameHash.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/characters/CharacterData.h"
#include "run/characters/CharactersDatabase.h"
#include "run/projectiles/IPlayerProjectileStats.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Quellhorn::Engine {
class Collider2D;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Transform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {
class EnemyBehavior;
}

namespace Quellhorn::Core {

class CharactersSave;
class HealthbarBehavior;
class ICharacterBehavior;
class PlayerEnemyCollisionHelper;

// The single hero of a run. It builds the selected character's view, walks the stage field with
// the input one axis at a time (so it slides along walls), takes contact and projectile damage
// with a short invulnerability after each hit, and runs the defeat and the revive. It owns the
// hero's stats, each a design value times the multipliers that abilities, upgrades and relics
// give, because enemies, abilities and drops all read them from here; its health lives in its
// health bar. From the moment its health reaches 0 until `Revive` it is dying: no heal brings it
// back, and `onPlayerDied` is raised once, half a second of real time later. One hero lives per
// run scene; the latest made is `Player()`, and it is the source of the projectile multipliers.
class PlayerBehavior : public Engine::Component, public IPlayerProjectileStats {
public:
    // The hero's sorting order while the field is dimmed around it: above the dimming.
    static constexpr int DEFEAT_SORTING_ORDER = 102;
    // The sorting layer of everything the hero draws (its body, health bar, revive sprites): it
    // comes after the field's "Default" layer, so the hero stays in sight inside a horde, while
    // the orders within it keep the hero's own stacking.
    static constexpr const char* SORTING_LAYER = "Player";
    // Real seconds from the health reaching 0 to `onPlayerDied`.
    static constexpr float DEFEAT_DELAY = 0.5f;
    // Game seconds after a revive during which the hero can't move, and can't be hurt.
    static constexpr float REVIVE_FREEZE_DURATION = 1;
    static constexpr float REVIVE_INVINCIBLE_DURATION = 3;
    // Seconds of the revive sprites' fades, in real time.
    static constexpr float REVIVE_FADE_DURATION = 0.3f;
    // Game seconds that must pass between two hit vibrations.
    static constexpr float HIT_VIBRATION_INTERVAL = 0.05f;
    // The shortest post-hit invulnerability, game seconds.
    static constexpr float MIN_POST_HIT_INVULN = 0.01f;

    // The hashes of the sounds the hero plays.
    inline static const int32_t DEATH_HASH = Save::NameHash("Death");
    inline static const int32_t REVIVE_HASH = Save::NameHash("Revive");
    inline static const int32_t RECEIVING_DAMAGE_HASH = Save::NameHash("Receiving Damage");

    // Design-time: the characters the selected one is looked up in.
    CharactersDatabase charactersDatabase;
    // Design-time stats. Each is held to its limit when used, so a bad value never divides by 0:
    // world units per second, at least 0.01.
    float speed = 2;
    // World units, at least 0.1.
    float defaultMagnetRadius = 0.75f;
    // At least 1.
    float xpMultiplier = 1;
    // 0.1 to 1.
    float cooldownMultiplier = 1;
    // Percent of damage taken away, 0 to 100.
    int32_t initialDamageReductionPercent = 0;
    // Each at least 1.
    float initialProjectileSpeedMultiplier = 1;
    float initialSizeMultiplier = 1;
    float initialDurationMultiplier = 1;
    float initialGoldMultiplier = 1;

    // Design-time references, wired before the hero's object is first active; any may be empty.
    Engine::Ref<HealthbarBehavior> healthbar;
    // The hero's aim point.
    Engine::Ref<Engine::GameObject> centerPoint;
    Engine::Ref<PlayerEnemyCollisionHelper> collisionHelper;
    // Started at a revive.
    Engine::Ref<Engine::ParticleSystem> reviveParticle;
    // The dimming drawn over the field at a defeat, inactive until then, and its alpha and the
    // real seconds before it fades in and out (each 0 to 1).
    Engine::Ref<Engine::SpriteRenderer> reviveBackgroundSpriteRenderer;
    float reviveBackgroundAlpha = 0.8f;
    float reviveBackgroundSpawnDelay = 0;
    float reviveBackgroundHideDelay = 0;
    // The glow under the hero at a defeat, inactive until then, with its alpha and delays.
    Engine::Ref<Engine::SpriteRenderer> reviveBottomSpriteRenderer;
    float reviveBottomAlpha = 1;
    float reviveBottomSpawnDelay = 0.2f;
    float reviveBottomHideDelay = 0;
    // World units kept between the hero and a boss fence in every position test.
    float fenceOffset = 0.3f;
    // Game seconds without damage after a hit; at least 0.01 is used.
    float postHitInvulnDuration = 0.24f;

    // Raised once per defeat, DEFEAT_DELAY real seconds after the health reached 0.
    Engine::Event<> onPlayerDied;

    // The live hero, or null.
    static PlayerBehavior* Player();
    // The live hero's aim point, or null.
    static Engine::Transform* CenterTransform();
    // Where the live hero is aimed at: the view's centre when it has one, else the aim point, else
    // the hero's position; the origin without a hero.
    static Engine::Vector2 CenterPosition();

    // Stats, written only by the recalculations below.
    // The damage an ability multiplies by its own, health points.
    float Damage() const { return damage; }
    // The squared pick-up radius, world units squared.
    float MagnetRadiusSqr() const { return magnetRadiusSqr; }
    // World units per second.
    float Speed() const { return currentSpeed; }
    float XPMultiplier() const { return currentXPMultiplier; }
    float CooldownMultiplier() const { return currentCooldownMultiplier; }
    // The factor on damage taken, 0.1 to 1.
    float DamageReductionMultiplier() const { return damageReductionMultiplier; }
    float ProjectileSpeedMultiplier() const override { return projectileSpeedMultiplier; }
    float SizeMultiplier() const override { return sizeMultiplier; }
    float DurationMultiplier() const override { return durationMultiplier; }
    float GoldMultiplier() const { return goldMultiplier; }
    // The direction of the last move, a unit vector; (1, 0) at creation.
    Engine::Vector2 LookDirection() const { return lookDirection; }
    // False while a revive holds the hero still.
    bool IsMovingAlowed() const { return isMovingAlowed; }
    // The character played, or null when none could be found.
    const CharacterData* Data() const { return data ? &*data : nullptr; }
    // The character's view, or null when its template could not be built.
    ICharacterBehavior* Character() const;
    // True from the health reaching 0 (without a phoenix revive) until `Revive`.
    bool IsDying() const { return dying; }
    // True while nothing can hurt the hero (after a revive), apart from post-hit invulnerability.
    bool IsInvincible() const { return invincible; }
    // Health points now (0 without a health bar).
    float HP() const;

    // Builds the character's view, becomes the hero and computes every stat.
    void OnCreate() override;
    // Contact damage, then the move.
    void OnUpdate() override;
    // Lets go of the enemies it listens to and gives up the hero role.
    void OnDestroy() override;

    // Whether `target` (world units) lies within the pick-up radius.
    virtual bool IsInsideMagnetRadius(Engine::Vector3 target) const;
    // The recalculations, each with the summed multiplier `m` of the passive abilities.
    virtual void RecalculateMagnetRadius(float m);
    virtual void RecalculateMoveSpeed(float m);
    virtual void RecalculateDamage(float m);
    // Keeps the share of health: 50 of 100 becomes 60 of 120.
    virtual void RecalculateMaxHP(float m);
    virtual void RecalculateXPMuliplier(float m);
    virtual void RecalculateCooldownMuliplier(float m);
    // `percent` of damage taken away on top of the design value.
    virtual void RecalculateDamageReduction(float percent);
    virtual void RecalculateProjectileSpeedMultiplier(float m);
    virtual void RecalculateSizeMultiplier(float m);
    virtual void RecalculateDurationMultiplier(float m);
    virtual void RecalculateGoldMultiplier(float m);
    // Runs the recalculations that relics take part in again, with their last multipliers.
    virtual void RefreshRelicModifiers();
    // Heals `percent` of the maximum health; nothing while dying.
    virtual void RestoreHP(float percent);
    // Heals `hp` health points plus the healing upgrade; nothing while dying.
    virtual void Heal(float hp);
    // Brings the hero back after a defeat: refilled over 1 s, still for 1 s, untouchable for 3 s.
    virtual void Revive();
    // The contacts of the hero's trigger, forwarded by its collision helper.
    virtual void CheckTriggerEnter2D(Engine::Collider2D& collider);
    virtual void CheckTriggerExit2D(Engine::Collider2D& collider);
    // Stops listening to `enemy` and drops it from the contacts.
    virtual void OnEnemyDied(Enemy::EnemyBehavior& enemy);
    // Takes `damage` health points times the damage reduction, unless something protects the hero.
    virtual void TakeDamage(float damage);
    // True while the last hit's invulnerability lasts.
    virtual bool IsPostHitInvulnerable() const;
    // Starts the invulnerability after a hit.
    virtual void BeginPostHitInvuln();
    // Brings the hero back at once when a phoenix relic allows it; true when it did.
    virtual bool TryPhoenixRevive();

protected:
    // Whether the hero may stand at `candidate`: the stage field's answer, or true without one.
    virtual bool IsPositionAllowed(Engine::Vector2 candidate) const;

private:
    void FindCharacter();
    void BuildCharacterView();
    void Defeat();
    void ForgetEnemy(Enemy::EnemyBehavior& enemy);
    void PlaySound(int32_t hash) const;
    float BaseHP() const;
    Engine::Routine RaiseDeathLater();
    Engine::Routine ReviveTimers();
    Engine::Routine PhoenixTimer();

    float damage = 1;
    float magnetRadiusSqr = 0;
    float currentSpeed = 0;
    float currentXPMultiplier = 1;
    float currentCooldownMultiplier = 1;
    float damageReductionMultiplier = 1;
    float projectileSpeedMultiplier = 1;
    float sizeMultiplier = 1;
    float durationMultiplier = 1;
    float goldMultiplier = 1;
    Engine::Vector2 lookDirection{1, 0};
    bool isMovingAlowed = true;
    std::optional<CharacterData> data;
    Engine::Ref<ICharacterBehavior> character;

    float magnetMultiplier = 1;
    float maxHPMultiplier = 1;
    float goldAbilityMultiplier = 1;
    float cooldownAbilityMultiplier = 1;
    bool invincible = false;
    bool dying = false;
    double postHitInvulnUntil = -std::numeric_limits<double>::infinity();
    double lastHitVibration = -std::numeric_limits<double>::infinity();
    std::vector<Engine::Ref<Enemy::EnemyBehavior>> enemiesInside;
    std::shared_ptr<CharactersSave> charactersSave;
    std::shared_ptr<Easing::IEasingCoroutine> backgroundFade;
    std::shared_ptr<Easing::IEasingCoroutine> bottomFade;
    Engine::RoutineHandle deathAnnouncement;
    Engine::RoutineHandle reviveTimers;
};

} // namespace Quellhorn::Core
