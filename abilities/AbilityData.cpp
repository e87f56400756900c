/*
 * Guards the upgrade event with a range check and moves a record's fields to or from storage,
 * leaving the level table and the fixed fields to the subclass.
 */
#include "abilities/AbilityData.h"

namespace Quellhorn::Core::Abilities {

void AbilityData::Upgrade(int level) {
    // A negative level would index before the table in every listener.
    if (level >= 0 && level < LevelsCount())
        onAbilityUpgraded(level);
}

void AbilityData::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("type", type);
    visitor.Field("title", title);
    visitor.Field("description", description);
    visitor.Field("icon", icon);
    visitor.Field("abilityTemplate", abilityTemplate);
    visitor.Field("isActiveAbility", isActiveAbility);
    visitor.Field("isWeaponAbility", isWeaponAbility);
    visitor.Field("isEndgameAbility", isEndgameAbility);
    visitor.Field("isEvolution", isEvolution);
    visitor.Field("evolutionRequirements", evolutionRequirements);
    VisitLevels(visitor);
    // The reads above may have overwritten the type id, so the subclass can put its own back just
    // after them; writing changes nothing and needs no repair.
    if (visitor.IsReading())
        ForceFixedFields();
}

} // namespace Quellhorn::Core::Abilities
