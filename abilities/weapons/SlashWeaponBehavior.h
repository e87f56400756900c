#pragma once

#include "abilities/AbilityBehavior.h"
#include "abilities/weapons/SwordSlashBehavior.h"
#include "abilities/weapons/WeaponSupport.h"
#include "core/audio/IAudioManager.h"
#include "core/pool/PoolComponent.h"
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

// The work of the slash weapons (the sword and its evolution): every cooldown a burst of slashes
// at the hero's centre, the i-th turned by the hero's look direction and by the i-th of the
// design-time slash directions, a set gap of game time apart. Slashes come from a pool of the
// weapon's own, made at creation. A new level removes the live slashes and restarts the burst at
// once, from the first direction.
template <class TData, class TLevel> class SlashWeaponBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // Design-time: the slash's template, the name and starting size of its pool.
    Engine::Template slashTemplate;
    std::string slashPoolName;
    int slashPoolSize = 50;
    // Design-time: degrees (counter-clockwise) the i-th slash of a burst is turned from the look
    // direction; a burst longer than the list starts the list again.
    std::vector<float> shashDirections;

    // The slash template.
    const Engine::Template& SlashTemplate() const { return slashTemplate; }
    // Game seconds from burst to burst: the level's cooldown times the hero's multiplier, read now.
    float AbilityCooldown() const {
        return this->abilityLevel ? WeaponSupport::Cooldown(this->abilityLevel->abilityCooldown) : 0;
    }
    // The live slashes in the order they were made.
    const std::vector<Engine::Ref<SwordSlashBehavior>>& Slashes() const { return slashes; }

    // Builds the pools.
    void OnCreate() override {
        WeaponSupport::ConfineAttackLayer();
        slashPool = std::make_unique<Pool::PoolComponent<SwordSlashBehavior>>(slashPoolName, slashTemplate,
                                                                              slashPoolSize);
        CreateExtraPools();
    }

    // Applies the level and restarts the bursts.
    void SetAbilityLevel(int level) override {
        AbilityBehavior<TData, TLevel>::SetAbilityLevel(level);
        if (burstRoutine.IsRunning())
            Disable();
        burstRoutine = this->StartRoutine(BurstRoutine());
    }

    // Returns every live slash to its pool, quietly, and stops the bursts.
    virtual void Disable() {
        for (const Engine::Ref<SwordSlashBehavior>& slash : slashes)
            if (slash) {
                slash->onFinished.Remove(this, &SlashWeaponBehavior::OnProjectileFinished);
                slash->Disable();
            }
        slashes.clear();
        burstRoutine.Stop();
    }

    // Stops the weapon and destroys its object.
    void Clear() override {
        Disable();
        AbilityBehavior<TData, TLevel>::Clear();
    }

    // Forgets a slash whose time ended.
    void OnProjectileFinished(SwordSlashBehavior* slash) {
        slash->onFinished.Remove(this, &SlashWeaponBehavior::OnProjectileFinished);
        std::erase_if(slashes,
                      [slash](const Engine::Ref<SwordSlashBehavior>& listed) { return listed == slash; });
    }

protected:
    // The hash of the attack sound's name, played once per slash.
    virtual int32_t AttackSoundHash() const = 0;
    // Builds the pools a subclass needs beside the slashes'.
    virtual void CreateExtraPools() {}
    // Adds what a subclass throws along a slash turned `rotation`.
    virtual void OnSlash(const Engine::Quaternion&) {}

    // The pool of slashes, for a subclass's Clear.
    std::unique_ptr<Pool::PoolComponent<SwordSlashBehavior>> slashPool;

private:
    Engine::Routine BurstRoutine() {
        while (true) {
            for (int i = 0; i < this->abilityLevel->slashesCount; ++i) {
                Slash(i);
                co_await Engine::WaitSeconds(this->abilityLevel->timeBetweenSlashes *
                                             WeaponSupport::CooldownMultiplier());
            }
            const TLevel& level = *this->abilityLevel;
            const float multiplier = WeaponSupport::CooldownMultiplier();
            // No lower bound: a burst longer than the cooldown is followed by the next one on the
            // next frame.
            co_await Engine::WaitSeconds(WeaponSupport::Cooldown(level.abilityCooldown) -
                                         level.timeBetweenSlashes * multiplier *
                                             static_cast<float>(level.slashesCount));
        }
    }

    void Slash(int index) {
        SwordSlashBehavior* slash = slashPool->GetEntity();
        if (!slash)
            return;
        const TLevel& level = *this->abilityLevel;
        const Engine::Vector2 center = PlayerBehavior::CenterPosition();
        const Engine::Vector2 look = WeaponSupport::LookDirection();
        const float entry = shashDirections.empty()
                                ? 0
                                : shashDirections[static_cast<size_t>(index) % shashDirections.size()];
        const Engine::Quaternion rotation =
            Engine::Quaternion::AroundZ(std::atan2(look.y, look.x) * Engine::Rad2Deg + entry);
        slash->transform().SetPosition(Engine::Vector3(center.x, center.y, 0));
        slash->transform().SetRotation(rotation);
        slash->SetKickBack(false);
        slash->SetDamageMultiplier(level.damage);
        slash->Size = level.slashSize;
        slash->Init();
        slash->onFinished.Remove(this, &SlashWeaponBehavior::OnProjectileFinished);
        slash->onFinished.Add(this, &SlashWeaponBehavior::OnProjectileFinished);
        if (std::find(slashes.begin(), slashes.end(), slash) == slashes.end())
            slashes.emplace_back(slash);

        OnSlash(rotation);
        if (Audio::IAudioManager* audio = GameController::AudioManager())
            audio->PlaySound(AttackSoundHash(), 1, 1);
    }

    std::vector<Engine::Ref<SwordSlashBehavior>> slashes;
    Engine::RoutineHandle burstRoutine;
};

} // namespace Quellhorn::Core::Abilities
