#pragma once

#include "abilities/AbilityType.h"
#include "core/save/ISave.h"
#include "engine/Json.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The save record "Abilities Save": the abilities of the run in progress, which types are owned
// and at which 0-based level, so an interrupted run gets them back. It is stored as a list and
// worked on as a map from type to level, built by Init and copied back by Flush; the map keeps the
// order in which types were first added, which is the order a resumed run restores them in.
class AbilitiesSave : public Save::ISave {
public:
    // The save record name.
    static constexpr const char* SAVE_NAME = "Abilities Save";

    // One stored entry: a type and its level.
    struct AbilitySave {
        AbilitySave() = default;
        // An entry of `savedType` at `savedLevel`.
        AbilitySave(Core::AbilityType savedType, int32_t savedLevel)
            : abilityType(savedType), level(savedLevel) {}

        // The ability, stored as its number.
        Core::AbilityType abilityType = Core::AbilityType::ShootingStar;
        // Its 0-based level.
        int32_t level = 0;

        // Read-only views of the fields above.
        Core::AbilityType AbilityType() const { return abilityType; }
        int32_t Level() const { return level; }

        // Lists the stored fields.
        void Visit(Engine::RecordVisitor& visitor) {
            visitor.Field("abilityType", abilityType);
            visitor.Field("level", level);
        }
    };

    // The stored form, current as of the last Init or Flush.
    std::vector<AbilitySave> savedAbilities;

    // Builds the map from the stored entries: a type met twice keeps its higher level; an entry
    // with a level below 0 (which would mean "not owned") is dropped with a logged error.
    void Init();
    // Copies the map into the stored entries, in the map's order.
    void Flush() override;
    // The owned types in the map's order.
    std::vector<Core::AbilityType> GetSavedAbilities() const;
    // The level of `type`, or -1 when it is not owned.
    int32_t GetAbilityLevel(Core::AbilityType type) const;
    // Sets or adds the level of `type`.
    void SetAbilityLevel(Core::AbilityType type, int32_t level);
    // Forgets `type`, if it is owned.
    void RemoveAbility(Core::AbilityType type);
    // Forgets every ability; the stored list follows at the next Flush.
    void Clear() { abilitiesLevels.clear(); }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("savedAbilities", savedAbilities); }

private:
    // The working form: (type, level) pairs in the order the types were first added.
    std::vector<std::pair<Core::AbilityType, int32_t>> abilitiesLevels;
};

} // namespace Quellhorn::Core::Abilities
