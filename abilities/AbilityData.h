#pragma once

#include "abilities/AbilityLevel.h"
#include "abilities/AbilityType.h"
#include "engine/Event.h"
#include "engine/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Abilities {

// One ability that must be owned, at a level, before an evolution may be offered.
struct EvolutionRequirement {
    // The ability that must be owned.
    Core::AbilityType abilityType = Core::AbilityType::ShootingStar;
    // The 0-based level it must have reached at least.
    int32_t requiredAbilityLevel = 0;
    // Whether taking the evolution takes this ability away.
    bool shouldRemoveAfterEvolution = false;

    // Read-only views of the fields above.
    Core::AbilityType AbilityType() const { return abilityType; }
    int32_t RequiredAbilityLevel() const { return requiredAbilityLevel; }
    bool ShouldRemoveAfterEvolution() const { return shouldRemoveAfterEvolution; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("abilityType", abilityType);
        visitor.Field("requiredAbilityLevel", requiredAbilityLevel);
        visitor.Field("shouldRemoveAfterEvolution", shouldRemoveAfterEvolution);
    }
};

// The design-time record of one ability: its texts and icon, the template its component is made
// from, its kind flags, what an evolution needs and its table of levels. Each ability has its own
// subclass, which fixes the record's type id (the stored id is never trusted) and the class of its
// levels. Records live in the catalogue for the whole process and are shared with the components
// that use them, so the upgrade event outlives any one run.
class AbilityData : public std::enable_shared_from_this<AbilityData> {
public:
    AbilityData() = default;
    AbilityData(const AbilityData&) = delete;
    AbilityData& operator=(const AbilityData&) = delete;
    virtual ~AbilityData() = default;

    // The ability's id; forced by the subclass.
    Core::AbilityType type = Core::AbilityType::ShootingStar;
    // Shown on cards and in the chest window.
    std::string title;
    std::string description;
    // The sprite shown on cards, rows and the chest window.
    std::string icon;
    // The name of the template whose copy carries the ability's component.
    std::string abilityTemplate;
    // Counts against the active capacity (else the passive one).
    bool isActiveAbility = false;
    // Offered only through the weapon choice, or as a level of an owned weapon.
    bool isWeaponAbility = false;
    // Offered only when nothing else can be; its level never rises.
    bool isEndgameAbility = false;
    // Offered only when its requirements are met.
    bool isEvolution = false;
    // What an evolution needs; read only when `isEvolution` is set.
    std::vector<EvolutionRequirement> evolutionRequirements;

    // Raised by Upgrade with the new 0-based level; the owning component listens.
    Engine::Event<int> onAbilityUpgraded;

    // Read-only views of the fields above.
    Core::AbilityType AbilityType() const { return type; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const std::string& Icon() const { return icon; }
    const std::string& AbilityTemplate() const { return abilityTemplate; }
    bool IsActiveAbility() const { return isActiveAbility; }
    bool IsWeaponAbility() const { return isWeaponAbility; }
    bool IsEndgameAbility() const { return isEndgameAbility; }
    bool IsEvolution() const { return isEvolution; }
    const std::vector<EvolutionRequirement>& EvolutionRequirements() const { return evolutionRequirements; }

    // The number of levels in the table.
    virtual int LevelsCount() const = 0;
    // The level at `index` as its base, or null outside the table.
    virtual const AbilityLevel* GetAbilityLevel(int index) const = 0;
    // The class name the record is stored under in the catalogue.
    virtual std::string_view KindName() const = 0;

    // Raises onAbilityUpgraded(level) when `level` lies inside the table; otherwise nothing.
    void Upgrade(int level);

    // Lists the stored fields; reading ends by forcing the subclass's fixed fields again.
    void Visit(Engine::RecordVisitor& visitor);

protected:
    // Lists the level table.
    virtual void VisitLevels(Engine::RecordVisitor& visitor) = 0;
    // Sets the fields the subclass fixes (its type id at least), whatever was stored.
    virtual void ForceFixedFields() = 0;
};

// An ability record whose level table holds levels of class TLevel.
template <class TLevel> class GenericAbilityData : public AbilityData {
public:
    // The table, first level first.
    std::vector<TLevel> levels;

    int LevelsCount() const override { return static_cast<int>(levels.size()); }
    const AbilityLevel* GetAbilityLevel(int index) const override {
        if (index < 0 || index >= LevelsCount())
            return nullptr;
        return &levels[static_cast<size_t>(index)];
    }
    // The level at `index`, typed; callers keep the index inside the table.
    const TLevel& GetLevel(int index) const { return levels[static_cast<size_t>(index)]; }

protected:
    void VisitLevels(Engine::RecordVisitor& visitor) override { visitor.Field("levels", levels); }
};

// The record of one ability class: its type id (and, for weapons, the weapon flag) fixed at
// construction and after every load.
template <class TLevel, Core::AbilityType Type, bool Weapon = false>
class FixedAbilityData : public GenericAbilityData<TLevel> {
public:
    // The id this class forces.
    static constexpr Core::AbilityType TYPE = Type;

    FixedAbilityData() { ForceFixedFields(); }

protected:
    void ForceFixedFields() override {
        this->type = Type;
        if constexpr (Weapon)
            this->isWeaponAbility = true;
    }
};

} // namespace Quellhorn::Core::Abilities
