/*
 * Maps stored class names to factories for ability records, through a constant table that
 * AbilityKinds::Make searches from the top. AbilityDataSlot::Visit calls it while a catalogue is
 * read and sends the stored fields into the new record. A start-up hook registers the weapon
 * templates at process start, so the template names that records carry can be resolved when
 * AbilityManager creates their components.
 */
#include "abilities/AbilitiesDatabase.h"
#include "abilities/bouncing/BouncingAbilityData.h"
#include "abilities/exploding/ExplodingAbilityData.h"
#include "abilities/orbits/OrbitAbilityData.h"
#include "abilities/passive/PassiveAbilityData.h"
#include "abilities/strikes/StrikeAbilityData.h"
#include "abilities/thrown/ThrownAbilityData.h"
#include "abilities/weapons/WeaponAbilityData.h"
#include "abilities/weapons/WeaponTemplates.h"
#include "engine/StartupHooks.h"

namespace Quellhorn::Core::Abilities {

namespace {

// The table needs one function type for classes that differ, so each instance returns the base
// pointer. make_shared also sets up enable_shared_from_this, which AbilityManager::AddAbility
// relies on when it turns a record reference back into shared ownership.
template <class T> std::shared_ptr<AbilityData> MakeKind() {
    return std::make_shared<T>();
}

// `kindName` is a view and owns no text, so it must point at characters that last as long as the
// table.
struct Kind {
    std::string_view kindName;
    std::shared_ptr<AbilityData> (*make)();
};

// A class without a row here can't be loaded: Make returns null for its name and the catalogue
// drops the entry. Names must differ between rows, since the search stops at the first match;
// apart from that, row order has no effect.
constexpr Kind KINDS[] = {
    {WoodenWandWeaponAbilityData::KIND, &MakeKind<WoodenWandWeaponAbilityData>},
    {SteelSwordWeaponAbilityData::KIND, &MakeKind<SteelSwordWeaponAbilityData>},
    {ScepterWeaponAbilityData::KIND, &MakeKind<ScepterWeaponAbilityData>},
    {SacredBladeAbilityData::KIND, &MakeKind<SacredBladeAbilityData>},
    {MagnetAbilityData::KIND, &MakeKind<MagnetAbilityData>},
    {MoveSpeedAbilityData::KIND, &MakeKind<MoveSpeedAbilityData>},
    {DamageAbilityData::KIND, &MakeKind<DamageAbilityData>},
    {MaxHPAbilityData::KIND, &MakeKind<MaxHPAbilityData>},
    {XPAbilityData::KIND, &MakeKind<XPAbilityData>},
    {CooldownAbilityData::KIND, &MakeKind<CooldownAbilityData>},
    {RestoreHPAbilityData::KIND, &MakeKind<RestoreHPAbilityData>},
    {DamageReductionAbilityData::KIND, &MakeKind<DamageReductionAbilityData>},
    {ProjectileSpeedAbilityData::KIND, &MakeKind<ProjectileSpeedAbilityData>},
    {SizeAbilityData::KIND, &MakeKind<SizeAbilityData>},
    {DurationAbilityData::KIND, &MakeKind<DurationAbilityData>},
    {GoldAbilityData::KIND, &MakeKind<GoldAbilityData>},
    {HealEndgameAbilityData::KIND, &MakeKind<HealEndgameAbilityData>},
    {GoldEndgameAbilityData::KIND, &MakeKind<GoldEndgameAbilityData>},
    {BoomerangAbilityData::KIND, &MakeKind<BoomerangAbilityData>},
    {RecoilerAbilityData::KIND, &MakeKind<RecoilerAbilityData>},
    {FlyingDaggerAbilityData::KIND, &MakeKind<FlyingDaggerAbilityData>},
    {TwinDaggerAbilityData::KIND, &MakeKind<TwinDaggerAbilityData>},
    {FireballAbilityData::KIND, &MakeKind<FireballAbilityData>},
    {MeteorAbilityData::KIND, &MakeKind<MeteorAbilityData>},
    {RollingStoneAbilityData::KIND, &MakeKind<RollingStoneAbilityData>},
    {MaceBallAbilityData::KIND, &MakeKind<MaceBallAbilityData>},
    {IceShardAbilityData::KIND, &MakeKind<IceShardAbilityData>},
    {SilverStakesAbilityData::KIND, &MakeKind<SilverStakesAbilityData>},
    {GuardianEyeAbilityData::KIND, &MakeKind<GuardianEyeAbilityData>},
    {TimeGazerAbilityData::KIND, &MakeKind<TimeGazerAbilityData>},
    // Strikes, mines, orbits and rays.
    {LightningAmuletAbilityData::KIND, &MakeKind<LightningAmuletAbilityData>},
    {ThunderRingAbilityData::KIND, &MakeKind<ThunderRingAbilityData>},
    {MagicRuneAbilityData::KIND, &MakeKind<MagicRuneAbilityData>},
    {SpikyTrapAbilityData::KIND, &MakeKind<SpikyTrapAbilityData>},
    {ShootingStarAbilityData::KIND, &MakeKind<ShootingStarAbilityData>},
    {VoidStarAbilityData::KIND, &MakeKind<VoidStarAbilityData>},
    {SolarMagnifierAbilityData::KIND, &MakeKind<SolarMagnifierAbilityData>},
    {LunarProjectorAbilityData::KIND, &MakeKind<LunarProjectorAbilityData>},
};

// The templates the records name exist before any run scene creates an ability.
Engine::StartupHook registerTemplates{Engine::StartupPhase::ProcessStart,
                                      [] { WeaponTemplates::RegisterDefault(); }};

} // namespace

// The match is exact, including case. Each hit builds a new record, so two entries of one kind get
// separate records and the fields read into one don't touch the other.
std::shared_ptr<AbilityData> AbilityKinds::Make(std::string_view kindName) {
    for (const Kind& kind : KINDS)
        if (kind.kindName == kindName)
            return kind.make();
    return nullptr;
}

} // namespace Quellhorn::Core::Abilities
