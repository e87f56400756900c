#pragma once

#include "engine/Component.h"
#include "meta/relics/RelicEffectType.h"
#include "meta/relics/RelicsDatabase.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Meta::Relics {

// The relics of the run: it grants them (a chest draws one, at most three a run; daily runs draw
// from the day's seed so every player meets the same relics) and answers what the held relics
// add up to for the hero, the enemies, the combos and the level-up window. The held ids live in
// the run-session record, so they survive a mid-run save and a continued run; the summed effects
// are worked out again only when that list changes, since enemies ask on every hit. One instance
// lives for the process, kept across scene loads; a second one destroys its object.
class RelicsManager : public Engine::Component {
public:
    static constexpr int MaxRelicSlots = 3;

    // Design-time: the relic table; the nine defaults when none is given.
    std::shared_ptr<RelicsDatabase> database;

    // The live manager, or null.
    static RelicsManager* Instance();

    // The relic with `relicId`, or null.
    const RelicData* GetRelicById(std::string_view relicId) const;
    // A chest's relic: drawn from the day's seed in daily runs, else from the tick count; false
    // when three are held (before any draw), the draw is held already, or a service is missing.
    bool TryGrantRandomRelic();
    // Adds `relic` to the run, records its discovery and refreshes the hero's relic factors.
    bool TryGrantRelic(const RelicData* relic);
    // Whether the run holds `relicId`.
    bool HasRelic(std::string_view relicId) const;
    // How many held relics have `effectType`; held ids the table lacks are skipped.
    int CountEffect(RelicEffectType effectType) const;
    // The held relics' magnitudes of `effectType` summed, `defaultMagnitude` standing in for one
    // not above 0.
    float SumMagnitude(RelicEffectType effectType, float defaultMagnitude) const;

    float GetDamageMultiplier() const;
    float GetBossDamageMultiplier() const;
    float GetPickupRadiusMultiplier() const;
    float GetGoldMultiplier() const;
    float GetComboAmplifierBonus() const;
    // 1 − the summed reductions, down to 0 (the abilities floor their cooldowns themselves).
    float GetCooldownMultiplier() const;
    // The health penalties and "glass_soul", held to 0.25..1.
    float GetMaxHpMultiplier() const;
    bool HasPhoenixRevive() const;
    int GetPassiveSlotBonus() const;
    int GetBonusRerolls() const;

    // Becomes the one manager (or destroys its object) and fills an empty table with the defaults.
    void OnCreate() override;
    // Gives up the instance role.
    void OnDestroy() override;

private:
    static constexpr size_t EFFECT_COUNT = 10;
    struct Totals {
        std::array<int, EFFECT_COUNT> counts{};
        // Raw magnitudes, and how many relics of each effect had none above 0.
        std::array<float, EFFECT_COUNT> magnitudes{};
        std::array<int, EFFECT_COUNT> unset{};
    };
    const std::vector<std::string>* HeldIds() const;
    const Totals& Current() const;

    mutable std::vector<std::string> summedIds;
    mutable Totals totals;
};

} // namespace Quellhorn::Meta::Relics
