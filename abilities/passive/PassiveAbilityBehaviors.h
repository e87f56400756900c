#pragma once

#include "abilities/AbilityBehavior.h"
#include "abilities/passive/PassiveAbilityData.h"
#include "engine/Routine.h"
#include "run/player/PlayerBehavior.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The work of a stat passive: while owned it gives one of the hero's stats its current level's
// factor through the hero's recalculation of that stat, and when an evolution consumes it, it
// gives the neutral factor back. Each level replaces the ability's contribution; factors of
// earlier levels are never multiplied in. Without a live hero there is nothing to change.
template <class TData, class TLevel, float (TLevel::*Value)() const,
          void (PlayerBehavior::*Recalculate)(float), int Neutral = 1>
class StatPassiveAbilityBehavior : public AbilityBehavior<TData, TLevel> {
public:
    // The factor given at Clear.
    static constexpr float NEUTRAL_VALUE = static_cast<float>(Neutral);

    // Applies the level and gives its factor to the hero.
    void SetAbilityLevel(int level) override {
        AbilityBehavior<TData, TLevel>::SetAbilityLevel(level);
        Push((this->abilityLevel->*Value)());
    }
    // Destroys the ability's object and gives the neutral factor back.
    void Clear() override {
        AbilityBehavior<TData, TLevel>::Clear();
        Push(NEUTRAL_VALUE);
    }

private:
    static void Push(float value) {
        if (PlayerBehavior* player = PlayerBehavior::Player())
            (player->*Recalculate)(value);
    }
};

// The magnet: widens the pick-up radius.
class MagnetAbilityBehavior : public StatPassiveAbilityBehavior<MagnetAbilityData, MagnetAbilityLevel,
                                                                &MagnetAbilityLevel::RadiusMultiplier,
                                                                &PlayerBehavior::RecalculateMagnetRadius> {};
// The sport shoes: raise the hero's move speed.
class SportShoesAbilityBehavior
    : public StatPassiveAbilityBehavior<MoveSpeedAbilityData, MoveSpeedAbilityLevel,
                                        &MoveSpeedAbilityLevel::SpeedMultiplier,
                                        &PlayerBehavior::RecalculateMoveSpeed> {};
// Raises the hero's damage.
class DamageAbilityBehavior : public StatPassiveAbilityBehavior<DamageAbilityData, DamageAbilityLevel,
                                                                &DamageAbilityLevel::DamageMultiplier,
                                                                &PlayerBehavior::RecalculateDamage> {};
// Raises the maximum health, keeping the share of health the hero has.
class MaxHPAbilityBehavior : public StatPassiveAbilityBehavior<MaxHPAbilityData, MaxHPAbilityLevel,
                                                               &MaxHPAbilityLevel::MaxHPMultiplier,
                                                               &PlayerBehavior::RecalculateMaxHP> {};
// Raises the experience gained.
class XPAbilityBehavior
    : public StatPassiveAbilityBehavior<XPAbilityData, XPAbilityLevel, &XPAbilityLevel::XPMultiplier,
                                        &PlayerBehavior::RecalculateXPMuliplier> {};
// Shortens every ability's cooldown.
class CooldownAbilityBehavior
    : public StatPassiveAbilityBehavior<CooldownAbilityData, CooldownAbilityLevel,
                                        &CooldownAbilityLevel::CooldownMultiplier,
                                        &PlayerBehavior::RecalculateCooldownMuliplier> {};
// Speeds up what abilities launch.
class ProjectileSpeedAbilityBehavior
    : public StatPassiveAbilityBehavior<ProjectileSpeedAbilityData, ProjectileSpeedAbilityLevel,
                                        &ProjectileSpeedAbilityLevel::ProjectileSpeedMultiplier,
                                        &PlayerBehavior::RecalculateProjectileSpeedMultiplier> {};
// Enlarges what abilities launch.
class SizeAbilityBehavior
    : public StatPassiveAbilityBehavior<SizeAbilityData, SizeAbilityLevel, &SizeAbilityLevel::SizeMultiplier,
                                        &PlayerBehavior::RecalculateSizeMultiplier> {};
// Lengthens what abilities launch and leave.
class DurationAbilityBehavior
    : public StatPassiveAbilityBehavior<DurationAbilityData, DurationAbilityLevel,
                                        &DurationAbilityLevel::DurationMultiplier,
                                        &PlayerBehavior::RecalculateDurationMultiplier> {};
// Raises the gold picked up.
class GoldAbilityBehavior
    : public StatPassiveAbilityBehavior<GoldAbilityData, GoldAbilityLevel, &GoldAbilityLevel::GoldMultiplier,
                                        &PlayerBehavior::RecalculateGoldMultiplier> {};

// The armour: takes a percent of every hit away; its neutral value is 0 percent.
class DamageReductionAbilityBehavior
    : public AbilityBehavior<DamageReductionAbilityData, DamageReductionAbilityLevel> {
public:
    // Applies the level and gives its percent to the hero.
    void SetAbilityLevel(int level) override;
    // Destroys the ability's object and takes the percent back.
    void Clear() override;
};

// The healing passive: restores a share of the maximum health at once when gained and then every
// cooldown (times the hero's cooldown multiplier, read as each wait begins), in game time. A new
// level does not restart the count: the running routine reads the level on its next pass.
class RestoreHPAbilityBehavior : public AbilityBehavior<RestoreHPAbilityData, RestoreHPAbilityLevel> {
public:
    // Applies the first level and starts healing.
    void Init(const std::shared_ptr<AbilityData>& abilityData, int level) override;
    // Stops healing and destroys the ability's object.
    void Clear() override;

    // Whether the healing routine runs.
    bool IsHealing() const { return healing.IsRunning(); }

private:
    Engine::Routine HealingRoutine();

    Engine::RoutineHandle healing;
};

// The heal filler: each time it is applied (when gained, and each time it is picked again at the
// same level) it restores its percent of the maximum health.
class HealEndgameAbilityBehavior : public AbilityBehavior<HealEndgameAbilityData, HealEndgameAbilityLevel> {
public:
    // Applies the level and heals.
    void SetAbilityLevel(int level) override;
};

// The gold filler: each time it is applied it pays its amount times the hero's gold multiplier,
// rounded to the nearest whole unit (halves to the even one), into the run's default currency.
class GoldEndgameAbilityBehavior : public AbilityBehavior<GoldEndgameAbilityData, GoldEndgameAbilityLevel> {
public:
    // Applies the level and pays.
    void SetAbilityLevel(int level) override;

    // The whole units paid for `goldAmount` under `goldMultiplier`: nearest, halves to even,
    // held inside 0 and the 32-bit maximum.
    static int32_t RoundedGold(int32_t goldAmount, float goldMultiplier);
};

// The templates of the passive and filler abilities: one object carrying the component, named
// after the ability ("Magnet Ability", ...), registered at every start.
struct PassiveTemplates {
    // Registers every template.
    static void Register();
    // The names the records may give as their template, in catalogue order.
    static const std::vector<std::string>& Names();
};

} // namespace Quellhorn::Core::Abilities
