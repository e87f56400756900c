/*
 * Holds the list of relics and finds one by id or by a seeded draw. Both lookups return pointers
 * into the vector, so they stay valid only until the list is changed. SetupDefaultRelics has to
 * run, or the list be filled, before either can find anything.
 */
#include "meta/relics/RelicsDatabase.h"

namespace Quellhorn::Meta::Relics {

const RelicData* RelicsDatabase::GetById(std::string_view relicId) const {
    for (const RelicData& relic : relics)
        if (relic.Id() == relicId)
            return &relic;
    return nullptr;
}

const RelicData* RelicsDatabase::GetRandom(Engine::SeededRandom& generator) const {
    // An empty list returns before the generator is used, so its state does not advance.
    if (relics.empty())
        return nullptr;
    return &relics[static_cast<size_t>(generator.Next(static_cast<int32_t>(relics.size())))];
}

RelicData RelicsDatabase::CreateRelic(std::string relicId, std::string name, std::string description,
                                      RelicEffectType effect, float effectMagnitude) {
    RelicData relic;
    relic.Configure(std::move(relicId), std::move(name), std::move(description), effect, effectMagnitude);
    return relic;
}

void RelicsDatabase::SetupDefaultRelics() {
    if (!relics.empty())
        return;
    using enum RelicEffectType;
    // Reordering or inserting entries changes which relic a given seed draws. The id "glass_soul"
    // is also looked up by RelicsManager for its health cost, so renaming it here alone would drop
    // that cost.
    relics = {
        CreateRelic("qh_core", "QH Core", "Gain one extra passive slot.", ExtraPassiveSlot, 1),
        CreateRelic("glass_soul", "Glass Soul", "More damage, less health.", DamageBoost, 0.4f),
        CreateRelic("magnet_heart", "Magnet Heart", "Huge pickup radius.", PickupRadius, 2),
        CreateRelic("combo_lens", "Combo Lens", "Element combos hit harder.", ComboAmplifier, 0.25f),
        CreateRelic("boss_hunter", "Boss Hunter", "Bonus damage against bosses.", BossDamage, 0.5f),
        CreateRelic("time_shard", "Time Shard", "Reduced ability cooldowns.", CooldownReduction, 0.1f),
        CreateRelic("lucky_coin", "Lucky Coin", "More gold from runs.", GoldBoost, 0.25f),
        CreateRelic("phoenix_ash", "Phoenix Ash", "Revive once per run at low HP.", PhoenixRevive, 1),
        CreateRelic("reroll_token", "Reroll Token", "Extra ability reroll.", BonusReroll, 1),
    };
}

} // namespace Quellhorn::Meta::Relics
