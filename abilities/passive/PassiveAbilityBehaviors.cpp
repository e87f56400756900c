/*
 * Registers the passive and filler abilities as templates and does the work of those that need
 * more than a plain stat factor. One table holds each ability's name, builder and kind; a startup
 * hook registers its rows, and Names lists them. The abilities here act on the current hero,
 * looked up at each use, and skip their effect on the hero when there is none. In each
 * SetAbilityLevel the base call comes first, because it applies the level that `abilityLevel` is
 * then read for.
 */
#include "abilities/passive/PassiveAbilityBehaviors.h"

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/weapons/WeaponSupport.h"
#include "core/currency/CurrenciesManager.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "engine/Templates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quellhorn::Core::Abilities {

namespace {

struct PassiveTemplate {
    const char* name;
    void (*build)(Engine::GameObject&);
    std::string_view kind;
};

// One plain function per component type, so that its address fits the table's `build` pointer.
template <class T> void Build(Engine::GameObject& root) {
    root.AddComponent<T>();
}

// Both Register and Names walk this table, so a new row is enough for both, and the row order is
// the order Names returns.
const PassiveTemplate TEMPLATES[] = {
    {"Magnet Ability", &Build<MagnetAbilityBehavior>, MagnetAbilityBehavior::DataType::KIND},
    {"Move Speed Ability", &Build<SportShoesAbilityBehavior>, SportShoesAbilityBehavior::DataType::KIND},
    {"Damage Ability", &Build<DamageAbilityBehavior>, DamageAbilityBehavior::DataType::KIND},
    {"Max HP Ability", &Build<MaxHPAbilityBehavior>, MaxHPAbilityBehavior::DataType::KIND},
    {"XP Ability", &Build<XPAbilityBehavior>, XPAbilityBehavior::DataType::KIND},
    {"Cooldown Ability", &Build<CooldownAbilityBehavior>, CooldownAbilityBehavior::DataType::KIND},
    {"Restore HP Ability", &Build<RestoreHPAbilityBehavior>, RestoreHPAbilityBehavior::DataType::KIND},
    {"Damage Reduction Ability", &Build<DamageReductionAbilityBehavior>,
     DamageReductionAbilityBehavior::DataType::KIND},
    {"Projectile Speed Ability", &Build<ProjectileSpeedAbilityBehavior>,
     ProjectileSpeedAbilityBehavior::DataType::KIND},
    {"Size Ability", &Build<SizeAbilityBehavior>, SizeAbilityBehavior::DataType::KIND},
    {"Duration Ability", &Build<DurationAbilityBehavior>, DurationAbilityBehavior::DataType::KIND},
    {"Gold Ability", &Build<GoldAbilityBehavior>, GoldAbilityBehavior::DataType::KIND},
    {"Heal Endgame Ability", &Build<HealEndgameAbilityBehavior>, HealEndgameAbilityBehavior::DataType::KIND},
    {"Gold Endgame Ability", &Build<GoldEndgameAbilityBehavior>, GoldEndgameAbilityBehavior::DataType::KIND},
};

Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { PassiveTemplates::Register(); }};

} // namespace

void DamageReductionAbilityBehavior::SetAbilityLevel(int level) {
    AbilityBehavior::SetAbilityLevel(level);
    if (PlayerBehavior* player = PlayerBehavior::Player())
        player->RecalculateDamageReduction(static_cast<float>(abilityLevel->DamageReductionPercent()));
}

// The base call destroys the ability's object, so what follows touches only the hero and none of
// the ability's own fields.
void DamageReductionAbilityBehavior::Clear() {
    AbilityBehavior::Clear();
    if (PlayerBehavior* player = PlayerBehavior::Player())
        player->RecalculateDamageReduction(0);
}

void RestoreHPAbilityBehavior::Init(const std::shared_ptr<AbilityData>& abilityData, int level) {
    AbilityBehavior::Init(abilityData, level);
    // A record of another class leaves no level to heal by.
    if (Data())
        healing = StartRoutine(HealingRoutine());
}

void RestoreHPAbilityBehavior::Clear() {
    healing.Stop();
    AbilityBehavior::Clear();
}

// Heals before the first wait, then once per pass. Hero and level are read anew each time: if a
// wait of 10 seconds is running and the level rises after 4, the heal at 10 seconds uses the new
// percent and the next wait the new cooldown. Without a hero the heal is skipped but the wait
// still happens.
Engine::Routine RestoreHPAbilityBehavior::HealingRoutine() {
    while (true) {
        PlayerBehavior* player = PlayerBehavior::Player();
        if (player)
            player->RestoreHP(static_cast<float>(abilityLevel->RestoredHPPercent()));
        co_await Engine::WaitSeconds(WeaponSupport::Cooldown(abilityLevel->Cooldown()));
    }
}

void HealEndgameAbilityBehavior::SetAbilityLevel(int level) {
    AbilityBehavior::SetAbilityLevel(level);
    if (PlayerBehavior* player = PlayerBehavior::Player())
        player->RestoreHP(static_cast<float>(abilityLevel->HealPersentage()));
}

void GoldEndgameAbilityBehavior::SetAbilityLevel(int level) {
    AbilityBehavior::SetAbilityLevel(level);
    const PlayerBehavior* player = PlayerBehavior::Player();
    // Without a hero the multiplier is 1, so the plain amount is paid.
    const int32_t paid = RoundedGold(abilityLevel->GoldAmount(), player ? player->GoldMultiplier() : 1);
    Currency::CurrenciesManager* currencies = Currency::CurrenciesManager::Instance();
    if (!currencies || paid == 0)
        return;
    if (std::shared_ptr<Currency::CurrencySave> record = currencies->GetDefaultCurrency(true))
        record->Deposit(paid);
}

int32_t GoldEndgameAbilityBehavior::RoundedGold(int32_t goldAmount, float goldMultiplier) {
    // The product is taken in single precision, as the multiplier is: 35 x 1.1 is then exactly 38.5
    // and pays 38, where a wider product (38.5000008) would pay 39.
    const float total = goldMultiplier * static_cast<float>(goldAmount);
    // NaN would pass through the clamp below, and converting it to an integer is undefined, so it
    // is turned away here along with infinity.
    if (!std::isfinite(total))
        return 0;
    // The default rounding mode sends a half to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double whole = static_cast<double>(std::nearbyintf(total));
    // Clamped as a double because a float cannot hold 2147483647 and would round it up to
    // 2147483648, too large for the cast. An amount of 2000000000 at multiplier 2 pays 2147483647,
    // and a negative total pays 0.
    return static_cast<int32_t>(std::clamp(whole, 0.0, double(std::numeric_limits<int32_t>::max())));
}

void PassiveTemplates::Register() {
    for (const PassiveTemplate& entry : TEMPLATES) {
        Engine::Template::Register(entry.name, entry.build);
        AbilityTemplateKinds::Set(entry.name, entry.kind);
    }
}

// The list is built on the first call and kept, so the returned reference stays valid for later
// use.
const std::vector<std::string>& PassiveTemplates::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const PassiveTemplate& entry : TEMPLATES)
            all.emplace_back(entry.name);
        return all;
    }();
    return names;
}

} // namespace Quellhorn::Core::Abilities
