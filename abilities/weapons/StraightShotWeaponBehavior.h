#pragma once

#include "abilities/AbilityBehavior.h"
#include "abilities/weapons/WeaponSupport.h"
#include "core/audio/IAudioManager.h"
#include "core/pool/PoolComponent.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/player/PlayerBehavior.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/projectiles/SimplePlayerProjectileBehavior.h"
#include "run/shell/GameController.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The work of the straight-shot weapons (the wand and its evolution, which differ only in data,
// template, pool and sound): at a fixed cadence in game time, independent of the frame rate, one
// projectile leaves the hero's centre towards the closest enemy (straight up when there is none).
// A shot that fell due earlier in a frame starts where it would have flown by then. Its
// projectiles come from a pool of its own, made at creation; a new level removes the live ones and
// restarts the cadence, so the level's first shot leaves on the next frame.
template <class TData, class TLevel>
class StraightShotWeaponBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // Copies of the projectile template made when the weapon is created.
    static constexpr int POOL_SIZE = 50;

    // Design-time: the projectile's template and the name of its pool.
    Engine::Template projectileTemplate;
    std::string poolName;

    // The projectile template.
    const Engine::Template& ProjectileTemplate() const { return projectileTemplate; }
    // Game seconds between shots: the level's cooldown times the hero's multiplier, read now.
    float AbilityCooldown() const {
        return this->abilityLevel ? WeaponSupport::Cooldown(this->abilityLevel->abilityCooldown) : 0;
    }
    // The live projectiles in launch order; one that left the view stays until the next Disable.
    const std::vector<Engine::Ref<SimplePlayerProjectileBehavior>>& Projectiles() const {
        return projectiles;
    }

    // Builds the pool.
    void OnCreate() override {
        WeaponSupport::ConfineAttackLayer();
        projectilePool = std::make_unique<Pool::PoolComponent<SimplePlayerProjectileBehavior>>(
            poolName, projectileTemplate, POOL_SIZE);
    }

    // Applies the level and restarts the shots.
    void SetAbilityLevel(int level) override {
        AbilityBehavior<TData, TLevel>::SetAbilityLevel(level);
        if (shotRoutine.IsRunning())
            Disable();
        shotRoutine = this->StartRoutine(ShotRoutine());
    }

    // Returns every live projectile to its pool, quietly, and stops the shots.
    void Disable() {
        for (const Engine::Ref<SimplePlayerProjectileBehavior>& projectile : projectiles)
            if (projectile) {
                projectile->onFinished.Remove(this, &StraightShotWeaponBehavior::OnProjectileFinished);
                projectile->gameObject().SetActive(false);
            }
        projectiles.clear();
        shotRoutine.Stop();
    }

    // Stops the weapon and destroys its object; the pool's copies stay in the scene.
    void Clear() override {
        Disable();
        AbilityBehavior<TData, TLevel>::Clear();
    }

    // Forgets a projectile whose flight ended.
    void OnProjectileFinished(SimplePlayerProjectileBehavior* projectile) {
        projectile->onFinished.Remove(this, &StraightShotWeaponBehavior::OnProjectileFinished);
        std::erase_if(projectiles, [projectile](const Engine::Ref<SimplePlayerProjectileBehavior>& listed) {
            return listed == projectile;
        });
    }

protected:
    // The hash of the launch sound's name.
    virtual int32_t LaunchSoundHash() const = 0;

private:
    Engine::Routine ShotRoutine() {
        lastTimeSpawned = Engine::Time::timeAsDouble() - AbilityCooldown();
        // The first shot is due this very moment, and the strict test lets it leave next frame.
        co_await Engine::WaitFrame();
        while (true) {
            // The cooldown is read at every test, as the hero's multiplier may change mid-frame.
            while (AbilityCooldown() > 0 &&
                   Engine::Time::timeAsDouble() > lastTimeSpawned + AbilityCooldown()) {
                Shoot(lastTimeSpawned + AbilityCooldown());
                lastTimeSpawned += AbilityCooldown();
                if (Audio::IAudioManager* audio = GameController::AudioManager())
                    audio->PlaySound(LaunchSoundHash(), 1, 1);
            }
            co_await Engine::WaitFrame();
        }
    }

    void Shoot(double due) {
        SimplePlayerProjectileBehavior* projectile = projectilePool->GetEntity();
        if (!projectile)
            return;
        const TLevel& level = *this->abilityLevel;
        const Engine::Vector2 origin = PlayerBehavior::CenterPosition();
        Engine::Vector2 direction = Engine::Vector2::Up();
        Engine::Vector2 enemy;
        if (WeaponSupport::FindClosestEnemy(origin, enemy))
            direction = (enemy - origin).Normalized();

        const float speed =
            level.projectileSpeed * IPlayerProjectileStats::CurrentProjectileSpeedMultiplier();
        const float lateness = static_cast<float>(Engine::Time::timeAsDouble() - due);
        projectile->Init(origin + direction * (lateness * speed), direction);
        projectile->SetSpeedOfFlight(speed);
        projectile->transform().SetLocalScale(
            Engine::Vector3::One() *
            (level.projectileSize * IPlayerProjectileStats::CurrentSizeMultiplier()));
        // The hero's duration multiplier does not lengthen these shots.
        projectile->SetLifeTimeOfFlight(level.projectileLifetime);
        projectile->SetDamageMultiplier(level.damage);

        // A projectile that left the view quietly may come back from the pool while still listed.
        projectile->onFinished.Remove(this, &StraightShotWeaponBehavior::OnProjectileFinished);
        projectile->onFinished.Add(this, &StraightShotWeaponBehavior::OnProjectileFinished);
        if (std::find(projectiles.begin(), projectiles.end(), projectile) == projectiles.end())
            projectiles.emplace_back(projectile);
    }

    std::unique_ptr<Pool::PoolComponent<SimplePlayerProjectileBehavior>> projectilePool;
    std::vector<Engine::Ref<SimplePlayerProjectileBehavior>> projectiles;
    Engine::RoutineHandle shotRoutine;
    double lastTimeSpawned = 0;
};

} // namespace Quellhorn::Core::Abilities
