#pragma once

#include "abilities/AbilityBehavior.h"
#include "abilities/strikes/StrikeAbilityData.h"
#include "core/pool/PoolComponent.h"
#include "core/save/NameHash.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Enemy {
class EnemyBehavior;
}

namespace Quellhorn::Core::Abilities {

// What both strike abilities share: a pool of strike effects made at creation, the routine of
// strikes started once in Init (an upgrade only changes what its next step reads) and the effect
// timers still pending, stopped at Clear so none runs into a destroyed pool. Each strike picks a
// random visible enemy; with none, the effect shows at the hero's own position + (-1, 1).
template <class TData, class TLevel> class StrikeAbilityBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // Copies of each pool made when the ability is created; pools grow when all are in use.
    static constexpr int POOL_SIZE = 6;
    // Game seconds a strike effect stays.
    static constexpr float EFFECT_DURATION = 1;

    // Design-time: the strike effect's template (a particle system) and its pool's name.
    Engine::Template lightningTemplate;
    std::string lightningPoolName;

    void OnCreate() override;
    // Applies the first level and starts the strikes; the first falls one gap later.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;
    // Stops the strikes and the pending effect timers, destroys the pools' copies and the object.
    void Clear() override;

    // The effect timers not yet run out.
    size_t PendingEffects() const { return pendingTimers.size(); }
    // The strike effects' pool.
    const Pool::PoolComponent<Engine::ParticleSystem>& LightningPool() const { return *lightningPool; }

protected:
    // Strikes once.
    virtual void Strike() = 0;
    // An effect from the pool over `target`, or at the hero's own position + (-1, 1) without
    // one, that goes back to its pool after EFFECT_DURATION; null when the pool can't make one.
    Engine::ParticleSystem* ShowEffect(Enemy::EnemyBehavior* target);
    // Destroys any further pool's copies.
    virtual void DestroyPools();

    std::unique_ptr<Pool::PoolComponent<Engine::ParticleSystem>> lightningPool;

private:
    Engine::Routine StrikeRoutine();

    struct PendingTimer {
        uint64_t id;
        std::shared_ptr<Easing::IEasingCoroutine> timer;
    };

    std::vector<PendingTimer> pendingTimers;
    uint64_t lastTimerId = 0;
    Engine::RoutineHandle routine;
};

// The lightning amulet: each strike shocks a random visible enemy (2.5 s) and every other enemy
// within the splash radius of it (2 s), from the pool "Lightning ability particle".
class LightningAmuletAbilityBehavior
    : public StrikeAbilityBehavior<LightningAmuletAbilityData, LightningAmuletAbilityLevel> {
public:
    // The hash of the strike sound.
    inline static const int32_t LIGHTNING_AMULET_HASH = Save::NameHash("Lightning Amulet");
    // Game seconds of shock on the struck enemy and on the splashed ones.
    static constexpr float STRUCK_SHOCK_DURATION = 2.5f;
    static constexpr float SPLASH_SHOCK_DURATION = 2;

protected:
    void Strike() override;
};

// The thunder ring: the amulet's evolution. Each strike hurts a random visible enemy without an
// element and releases an even star of ball lightnings, turned at random, from where it fell.
class ThunderRingAbilityBehavior
    : public StrikeAbilityBehavior<ThunderRingAbilityData, ThunderRingAbilityLevel> {
public:
    // The hash of the strike sound.
    inline static const int32_t THUNDER_RING_STRIKE_HASH = Save::NameHash("Thunder Ring Strike");

    // Design-time: the ball's template and its pool's name.
    Engine::Template ballTemplate;
    std::string ballPoolName;

    void OnCreate() override;
    // The balls' pool.
    const Pool::PoolComponent<SimplePlayerProjectileBehavior>& BallLightningPool() const {
        return *ballLightningPool;
    }

protected:
    void Strike() override;
    void DestroyPools() override;

private:
    std::unique_ptr<Pool::PoolComponent<SimplePlayerProjectileBehavior>> ballLightningPool;
};

// One magic rune on the field. Laid unarmed, it arms 0.2 s later; an enemy's touch or the end of
// its lifetime sets it off, hurting every enemy within its damage radius, and it goes back to its
// pool 1 s after. It explodes once per laying, whatever touches it in the same step.
class MagicRuneMineBehavior : public Engine::Component {
public:
    // The hash of the explosion sound.
    inline static const int32_t MAGIC_RUNE_EXPLOSION_HASH = Save::NameHash("Magic Rune Explosion");
    // Game seconds from laying to arming, and from an explosion to the return to the pool.
    static constexpr float ARM_DELAY = 0.2f;
    static constexpr float RETURN_DELAY = 1;

    // Design-time: the touch trigger (off until armed), the drawn part and the explosion.
    Engine::Ref<Engine::CircleCollider2D> mineTriggerCollider;
    Engine::Ref<Engine::GameObject> mineVisuals;
    Engine::Ref<Engine::ParticleSystem> explosionParticle;

    // Share of the hero's damage an explosion deals, and the world units it reaches.
    float DamageMultiplier = 0;
    float DamageRadius = 0;

    // Lays the rune with `level`'s values: its scale, trigger, damage and lifetime.
    void SetData(const MagicRuneAbilityLevel& level);
    // Sets the mine off; nothing once it has exploded since it was laid.
    void Explode();
    // Whether it has exploded since it was laid.
    bool HasExploded() const { return exploded; }

    // An enemy's touch sets it off.
    void OnTriggerEnter(Engine::Collider2D& other) override;
    // Stops its timers, so none acts on a later laying.
    void OnDisable() override;

protected:
    // Lays the mine: scale, trigger, damage, visuals, the arming and the lifetime.
    void Lay(float mineSize, float triggerRadius, float damage, float damageRadius, float lifetime);
    // What the explosion adds after the area damage.
    virtual void OnExploded() {}
    // The explosion's sound.
    virtual int32_t ExplosionSound() const { return MAGIC_RUNE_EXPLOSION_HASH; }

private:
    void StopTimers();

    std::shared_ptr<Easing::IEasingCoroutine> lifetimeTimer, armTimer, returnTimer;
    bool exploded = false;
};

// One spiky trap: a magic rune that also throws an even ring of spikes, turned at random, when it
// explodes.
class SpikyTrapBehavior : public MagicRuneMineBehavior {
public:
    // The hash of the explosion sound.
    inline static const int32_t SPIKY_TRAP_EXPLOSION_HASH = Save::NameHash("Spiky Trap Explosion");

    // Handed over by the ability: its spike pool (a trap may outlive it), spikes per explosion
    // and their damage share.
    std::weak_ptr<Pool::PoolComponent<SimplePlayerProjectileBehavior>> spikesPool;
    int32_t spikesCount = 0;
    float spikeDamageMultiplier = 0;

    // Lays the trap with `level`'s values and the ability's spike pool.
    void SetData(const SpikyTrapAbilityLevel& level,
                 const std::shared_ptr<Pool::PoolComponent<SimplePlayerProjectileBehavior>>& spikes);

protected:
    void OnExploded() override;
    int32_t ExplosionSound() const override { return SPIKY_TRAP_EXPLOSION_HASH; }
};

// The magic rune: every cooldown it lays the level's count of runes around the hero's centre,
// from the pool "Magic Rune Ability". Laid runes finish on their own after a Clear.
class MagicRuneAbilityBehavior : public AbilityBehavior<MagicRuneAbilityData, MagicRuneAbilityLevel> {
public:
    // The hash of the laying sound.
    inline static const int32_t MAGIC_RUNE_SETUP_HASH = Save::NameHash("Magic Rune Setup");
    static constexpr int POOL_SIZE = 6;

    // Design-time: the rune's template and its pool's name.
    Engine::Template mineTemplate;
    std::string minePoolName;

    void OnCreate() override;
    // Applies the first level and lays the first runes in this call.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;
    // The runes' pool.
    const Pool::PoolComponent<MagicRuneMineBehavior>& MinePool() const { return *minePool; }

private:
    Engine::Routine MineRoutine();

    std::unique_ptr<Pool::PoolComponent<MagicRuneMineBehavior>> minePool;
};

// The spiky trap: the rune's evolution, laying traps from the pool "Spiky Trap Mine" that throw
// spikes from the pool "Spiky Trap Mine Spike".
class SpikyTrapAbilityBehavior : public AbilityBehavior<SpikyTrapAbilityData, SpikyTrapAbilityLevel> {
public:
    // The hash of the laying sound.
    inline static const int32_t SPIKY_TRAP_SET_UP_HASH = Save::NameHash("Spiky Trap Set Up");
    static constexpr int POOL_SIZE = 6;

    // Design-time: the trap's and the spike's templates and their pools' names.
    Engine::Template trapTemplate;
    Engine::Template spikeBehavior;
    std::string trapPoolName;
    std::string spikePoolName;

    void OnCreate() override;
    // Applies the first level and lays the first traps in this call.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;
    // The traps' and the spikes' pools.
    const Pool::PoolComponent<SpikyTrapBehavior>& TrapPool() const { return *trapPool; }
    const Pool::PoolComponent<SimplePlayerProjectileBehavior>& SpikePool() const { return *spikePool; }

private:
    Engine::Routine MineRoutine();

    std::unique_ptr<Pool::PoolComponent<SpikyTrapBehavior>> trapPool;
    std::shared_ptr<Pool::PoolComponent<SimplePlayerProjectileBehavior>> spikePool;
};

} // namespace Quellhorn::Core::Abilities
