#pragma once

#include "abilities/AbilityBehavior.h"
#include "abilities/weapons/WeaponSupport.h"
#include "core/audio/IAudioManager.h"
#include "core/pool/PoolComponent.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The work the thrown abilities share: a pool of the ability's own projectiles, made at creation;
// the list of live projectiles in launch order, each followed until it reports its end; and a
// routine restarted at once by every level, which first takes back every live projectile quietly.
// Each ability supplies its routine, the way it stops one projectile and the event its projectile
// ends with. The burst routine of the boomerang and the flying dagger lives here too.
template <class TData, class TLevel, class TProjectile>
class ThrownAbilityBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // Copies made when the ability is created; the pool grows when all are in use.
    static constexpr int POOL_SIZE = 5;

    // Design-time: the projectile's template, the name of its pool and the copies made at first.
    Engine::Template projectileTemplate;
    std::string poolName;
    int poolSize = POOL_SIZE;

    // The projectile template.
    const Engine::Template& ProjectileTemplate() const { return projectileTemplate; }
    // The live projectiles in launch order.
    const std::vector<Engine::Ref<TProjectile>>& Projectiles() const { return projectiles; }

    // Builds the pool.
    void OnCreate() override {
        WeaponSupport::ConfineAttackLayer();
        projectilePool =
            std::make_unique<Pool::PoolComponent<TProjectile>>(poolName, projectileTemplate, poolSize);
    }

    // Applies the level and restarts the routine, whose first throw leaves inside this call.
    void SetAbilityLevel(int level) override {
        AbilityBehavior<TData, TLevel>::SetAbilityLevel(level);
        Disable();
        routine = this->StartRoutine(AttackRoutine());
    }

    // Stops the routine and takes back every live projectile without its finish event.
    void Disable() {
        routine.Stop();
        for (const Engine::Ref<TProjectile>& projectile : projectiles)
            if (TProjectile* flying = projectile.Get()) {
                FinishEvent(*flying).Remove(this, &ThrownAbilityBehavior::OnProjectileFinished);
                StopProjectile(*flying);
            }
        projectiles.clear();
    }

    // Stops the ability and destroys its object; the pool's copies stay in the scene, inactive.
    void Clear() override {
        Disable();
        AbilityBehavior<TData, TLevel>::Clear();
    }

    // Forgets a projectile whose flight ended.
    void OnProjectileFinished(TProjectile* projectile) {
        FinishEvent(*projectile).Remove(this, &ThrownAbilityBehavior::OnProjectileFinished);
        std::erase_if(projectiles,
                      [projectile](const Engine::Ref<TProjectile>& listed) { return listed == projectile; });
    }

protected:
    // The routine started at every level.
    virtual Engine::Routine AttackRoutine() = 0;
    // The event a projectile raises when its flight ends.
    virtual Engine::Event<TProjectile*>& FinishEvent(TProjectile& projectile) = 0;
    // Ends one projectile's flight quietly and returns it to the pool.
    virtual void StopProjectile(TProjectile& projectile) = 0;
    // Throws the burst's next projectile (bursts only).
    virtual void Throw() {}

    // A projectile from the pool at the hero's centre, followed and listed; null when the pool
    // can't make one.
    TProjectile* Take() {
        TProjectile* projectile = projectilePool->GetEntity();
        if (!projectile)
            return nullptr;
        const Engine::Vector2 center = PlayerBehavior::CenterPosition();
        projectile->transform().SetPosition(Engine::Vector3(center.x, center.y, 0));
        // A projectile that ended without telling (one that left the view) may come back from the
        // pool while still listed.
        FinishEvent(*projectile).Remove(this, &ThrownAbilityBehavior::OnProjectileFinished);
        FinishEvent(*projectile).Add(this, &ThrownAbilityBehavior::OnProjectileFinished);
        if (std::find(projectiles.begin(), projectiles.end(), projectile) == projectiles.end())
            projectiles.emplace_back(projectile);
        return projectile;
    }

    // Bursts: the level's count of throws a gap apart, then the rest of the cooldown (times the
    // hero's multiplier) before the next burst. Every value is read from the current level as it
    // is used.
    Engine::Routine BurstRoutine() {
        while (true) {
            for (int i = 0; i < this->abilityLevel->projectileCount; ++i) {
                Throw();
                co_await Engine::WaitSeconds(this->abilityLevel->timeBetweenProjectiles);
            }
            const TLevel& level = *this->abilityLevel;
            // No lower bound: a burst longer than the cooldown is followed by the next one on the
            // next frame.
            co_await Engine::WaitSeconds(WeaponSupport::Cooldown(level.abilityCooldown) -
                                         level.timeBetweenProjectiles *
                                             static_cast<float>(level.projectileCount));
        }
    }

    static void PlaySound(int32_t hash) {
        if (Audio::IAudioManager* audio = GameController::AudioManager())
            audio->PlaySound(hash, 1, 1);
    }

    // (0, 1) turned counter-clockwise by `degrees`.
    static Engine::Vector2 Turned(float degrees) {
        const float radians = degrees * Engine::Deg2Rad;
        return {-std::sin(radians), std::cos(radians)};
    }

private:
    std::unique_ptr<Pool::PoolComponent<TProjectile>> projectilePool;
    std::vector<Engine::Ref<TProjectile>> projectiles;
    Engine::RoutineHandle routine;
};

} // namespace Quellhorn::Core::Abilities
