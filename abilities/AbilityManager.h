#pragma once

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilitiesSave.h"
#include "abilities/AbilityType.h"
#include "abilities/IAbilityBehavior.h"
#include "abilities/WeightedAbility.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Quellhorn::Core {
class CharacterData;
class StageSave;
struct PresetData;
} // namespace Quellhorn::Core

namespace Quellhorn::Core::Abilities {

// What the run session allows the level-up choices: rerolls left, whether the run's one banish is
// spent, and extra passive slots. Shared with the run session, which owns and saves it.
struct RunChoices {
    // Rerolls the player may still spend this run.
    int32_t rerollsRemaining = 0;
    // Whether the run's banish has been spent.
    bool banishUsed = false;
    // Passive slots added to the catalogue's capacity.
    int32_t passiveSlotBonus = 0;
};

// What a chest gives: its tier (0: one reward, 1: three, 2: five), what could have been drawn
// and what was drawn, in order (a record drawn twice gains two levels). Lives only for the call.
struct ChestRewards {
    // 0, 1 or 2.
    int tier = 0;
    // What could be drawn, in catalogue order; records owned by the catalogue.
    std::vector<AbilityData*> available;
    // What was drawn, in draw order.
    std::vector<AbilityData*> selected;
};

// The run's single authority on abilities: it starts the run's abilities (a testing preset, a
// resumed run's saved abilities, the character's starting ability or a starting weapon), creates
// the ability components and consumes what evolutions replace, builds the weighted offers of every
// level-up with their reroll and banish, draws and applies chest rewards, and answers what is
// owned. The owned types and levels live in "Abilities Save" so an interrupted run can resume;
// the owned components and the types never to be offered again live only as long as the scene.
// It never draws a window itself: offers go to the in-run screen's level-up window and chests to
// its chest window, and both are raised as events for other listeners.
class AbilityManager : public Engine::Component {
public:
    // Game seconds between the start of a run and the weapon choice.
    static constexpr float WEAPON_CHOICE_DELAY = 0.3f;
    // Cards of a level-up offer.
    static constexpr int OFFER_SIZE = 3;

    // Design-time: the catalogue with capacities and offer weights, shared with its records' users.
    std::shared_ptr<AbilitiesDatabase> abilitiesDatabase;
    // Design-time chances (0 to 1) that a chest gives five, or three, rewards.
    float chestChanceTier5 = 0;
    float chestChanceTier3 = 0;
    // The run session's allowance; null while no run session exists, which refuses rerolls and
    // banish and adds no passive slots.
    std::shared_ptr<RunChoices> runChoices;

    // Raised with the records to choose from and true for a level-up, false for the weapon
    // choice, before the in-run screen opens its window; the list lives only for the call.
    Engine::Event<const std::vector<AbilityData*>&, bool> onAbilitiesOffered;
    // Raised when a chest opens, before its rewards are applied; the window restarts time.
    Engine::Event<const ChestRewards&> onChestOpened;

    // How many active abilities the hero may own.
    int ActiveAbilitiesCapacity() const;
    // How many passive abilities the hero may own, the run's bonus slots included.
    int PassiveAbilitiesCapacity() const;

    // Fetches "Abilities Save" and "Stage"; a fresh run empties the abilities record.
    void OnCreate() override;

    // Starts the run's abilities: the preset's, else a resumed run's, else the character's
    // starting ability, else the weapon choice WEAPON_CHOICE_DELAY game seconds later. Either
    // argument may be null.
    virtual void Init(const PresetData* testingPreset, const CharacterData* characterData);
    // Creates the ability of `data` at `level`, consumes what an evolution replaces and records
    // it; returns the component (valid for this call), or null when the template makes none.
    virtual IAbilityBehavior* AddAbility(AbilityData& data, int level);
    // Owned components whose record is, or is not, active.
    virtual int GetActiveAbilitiesCount() const;
    virtual int GetPassiveAbilitiesCount() const;
    // Offers up to three random starting weapons; without a window or a listener the catalogue's
    // first starting weapon is taken at once.
    virtual void ShowWeaponSelectScreen();
    // Builds and raises the offer of the experience level `level` (1 at the first level-up); while
    // the level-up window shows it, the experience manager holds further levels.
    virtual void OnXpLevelChanged(int level);
    // The level-up window has closed its offer (a pick, or a banish that left nothing): the next
    // filled level may rise.
    void OnLevelUpClosed();
    // What may be offered now, in catalogue order.
    virtual std::vector<AbilityData*> GetAvailableAbilities() const;
    // What may be offered now, none of the `excludeTypes`, each with its weight at the experience
    // level `level`.
    std::vector<WeightedAbility> GetWeightedAbilities(int level,
                                                      const std::set<Core::AbilityType>& excludeTypes) const;
    // Up to `maxCount` distinct weighted records, none of the `excludeTypes`.
    std::vector<AbilityData*> SelectWeightedAbilities(int level, int maxCount,
                                                      const std::set<Core::AbilityType>& excludeTypes = {});
    // A fresh offer for one reroll; false (nothing spent) when refused or nothing can be offered.
    bool TryRerollAbilityChoices(std::vector<AbilityData*>& newChoices);
    // Spends the run's banish on `abilityType`: it is never offered again in this scene.
    bool TryBanishAbility(Core::AbilityType abilityType);
    // The offer after a banish: the other cards kept, one new card in place of the banished one
    // when anything else can be offered.
    std::vector<AbilityData*>
    RefreshAbilityChoicesAfterBanish(const std::vector<AbilityData*>& currentChoices,
                                     Core::AbilityType banishedType);
    // Takes a card: an owned ability gains a level (an endgame filler applies its level again),
    // any other is added at level 0.
    void PickAbility(AbilityData& data);
    // The saved 0-based level of `type`, -1 when not owned.
    virtual int GetAbilityLevel(Core::AbilityType type) const;
    // The first owned component of `type` (valid for this call), or null.
    virtual IAbilityBehavior* GetAquiredAbility(Core::AbilityType type) const;
    virtual bool IsAbilityAquired(Core::AbilityType type) const;
    // Whether an owned active, non-evolution ability lists `type` among its requirements.
    virtual bool IsRequiredForAquiredEvolution(Core::AbilityType type) const;
    // Whether `type` is one of two or more requirements of an evolution; `other` is then the
    // first other requirement (else `type`).
    virtual bool HasEvolution(Core::AbilityType type, Core::AbilityType& other) const;
    virtual bool HasAvailableAbilities() const;
    // The catalogue's record of `type`, or null.
    virtual AbilityData* GetAbilityData(Core::AbilityType type) const;
    // The owned types in the order they were gained.
    virtual std::vector<Core::AbilityType> GetAquiredAbilityTypes() const;
    // Draws a chest's rewards, raises onChestOpened, opens the chest window and applies them.
    virtual ChestRewards ShowChest();

    // The types never to be offered again in this scene: the banished one and those consumed by
    // evolutions.
    const std::vector<Core::AbilityType>& RemovedAbilities() const { return removedAbilities; }
    // The experience level of the last level-up offer.
    int LastAbilityPickLevel() const { return lastAbilityPickLevel; }
    // The run's abilities record.
    AbilitiesSave& Save() const { return *save; }

private:
    struct Owned {
        Engine::Ref<IAbilityBehavior> behavior;
    };

    Engine::Routine WeaponChoiceRoutine();
    void Offer(const std::vector<AbilityData*>& offers, bool isLevelUp);
    bool IsOwned(const AbilityData& data) const { return GetAbilityLevel(data.type) >= 0; }
    bool IsRemoved(Core::AbilityType type) const;
    // Whether taking `evolution` clears `type`.
    static bool ConsumedBy(const AbilityData& evolution, Core::AbilityType type);
    void CountSavedKinds(int& active, int& passive) const;

    std::vector<Owned> aquiredAbilities;
    std::vector<Core::AbilityType> removedAbilities;
    std::shared_ptr<AbilitiesSave> save;
    std::shared_ptr<StageSave> stageSave;
    int lastAbilityPickLevel = 0;
};

} // namespace Quellhorn::Core::Abilities
