/*
 * Gives the hero abilities at the start of a run, offers more at level-ups, opens chests and
 * applies what is taken. Two records run side by side: the save's type-to-level map, which answers
 * questions about levels, and `aquiredAbilities`, the live components; AddAbility fills both.
 * `removedAbilities` keeps banished and consumed types out of later offers. OnCreate must run
 * before Init because it supplies the save and the catalogue that other methods dereference.
 * Level-up offers pass from GetAvailableAbilities through weights to a random draw, while a chest
 * draws evenly from the same available list.
 */
#include "abilities/AbilityManager.h"

#include "core/save/ISaveManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "run/characters/CharacterData.h"
#include "run/experience/ExperienceManager.h"
#include "run/shell/GameController.h"
#include "run/stage/PresetData.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/GameScreenBehavior.h"

#include <algorithm>
#include <map>

namespace Quellhorn::Core::Abilities {

using Core::AbilityType;

int AbilityManager::ActiveAbilitiesCapacity() const {
    return abilitiesDatabase ? abilitiesDatabase->activeAbilitiesCapacity : 0;
}

// The bonus is added even when no catalogue is set. With the default of 5 and a bonus of 1 the
// hero may own 6 passive abilities.
int AbilityManager::PassiveAbilitiesCapacity() const {
    const int bonus = runChoices ? runChoices->passiveSlotBonus : 0;
    return (abilitiesDatabase ? abilitiesDatabase->passiveAbilitiesCapacity : 0) + bonus;
}

void AbilityManager::OnCreate() {
    if (!abilitiesDatabase)
        abilitiesDatabase = std::make_shared<AbilitiesDatabase>();
    if (Save::ISaveManager* saves = GameController::SaveManager()) {
        save = saves->GetSave<AbilitiesSave>(AbilitiesSave::SAVE_NAME);
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    }
    if (!save || !stageSave) {
        Engine::Log::Error(
            "The ability manager has no save service; the run's abilities live only in memory.");
        if (!save)
            save = std::make_shared<AbilitiesSave>();
        if (!stageSave)
            stageSave = std::make_shared<StageSave>();
    }
    // Init rebuilds the map from the stored entries, so the reset must follow it; cleared first,
    // the map would fill up again with the old abilities.
    save->Init();
    if (stageSave->resetAbilities)
        save->Clear();
}

void AbilityManager::Init(const PresetData* testingPreset, const CharacterData* characterData) {
    if (ExperienceManager* experience = StageController::ExperienceManager()) {
        // A second Init must not offer every level twice.
        experience->onXpLevelChanged.Remove(this, &AbilityManager::OnXpLevelChanged);
        experience->onXpLevelChanged.Add(this, &AbilityManager::OnXpLevelChanged);
    }
    // Starting sources are tried in order: preset, saved abilities, the character's own ability,
    // then the weapon choice. A preset ends the search even if its entries were all skipped.
    if (testingPreset) {
        for (const AbilityDev& entry : testingPreset->Abilities()) {
            if (AbilityData* data = GetAbilityData(entry.abilityType))
                AddAbility(*data, entry.level);
            else
                Engine::Log::Warning(
                    "The testing preset names ability {}, which the catalogue lacks; skipped",
                    static_cast<int32_t>(entry.abilityType));
        }
        return;
    }

    if (!stageSave->resetAbilities) {
        int restored = 0;
        // The list of types is a copy, so AddAbility may change the save while this loop runs.
        for (AbilityType type : save->GetSavedAbilities()) {
            AbilityData* data = GetAbilityData(type);
            if (!data) {
                Engine::Log::Warning("{}: saved ability {} is not in the catalogue; it is not restored",
                                     AbilitiesSave::SAVE_NAME, static_cast<int32_t>(type));
                continue;
            }
            if (AddAbility(*data, save->GetAbilityLevel(type)))
                ++restored;
        }
        // Counting successes rather than saved entries means a save from which nothing could be
        // added still leads to a starting ability or the weapon choice.
        if (restored > 0)
            return;
    }

    if (characterData && characterData->HasStartingAbility()) {
        const auto type = static_cast<AbilityType>(characterData->StartingAbility());
        if (AbilityData* data = GetAbilityData(type)) {
            AddAbility(*data, 0);
            return;
        }
        // An unarmed hero can't play the run: the weapon choice stands in.
        Engine::Log::Error(
            "Character \"{}\" starts with ability {}, which the catalogue lacks; a weapon is chosen "
            "instead",
            characterData->Id(), characterData->StartingAbility());
    }
    StartRoutine(WeaponChoiceRoutine());
}

Engine::Routine AbilityManager::WeaponChoiceRoutine() {
    co_await Engine::WaitSeconds(WEAPON_CHOICE_DELAY);
    ShowWeaponSelectScreen();
}

IAbilityBehavior* AbilityManager::AddAbility(AbilityData& data, int level) {
    // The component is handed shared ownership of the record, so a bare reference isn't enough.
    // The lock yields null for a record that no shared_ptr owns, such as one on the stack.
    std::shared_ptr<AbilityData> shared = data.weak_from_this().lock();
    if (!shared) {
        Engine::Log::Error("Ability {} is not a catalogue record; it can't be added",
                           static_cast<int32_t>(data.type));
        return nullptr;
    }
    Engine::Template source = Engine::Template::Named(data.abilityTemplate);
    Engine::GameObject* object = Engine::Instantiate(source);
    IAbilityBehavior* behavior = object ? object->GetComponent<IAbilityBehavior>() : nullptr;
    if (!behavior) {
        Engine::Log::Error(
            "{}: ability {}: abilityTemplate \"{}\" makes no ability component; it is not added",
            AbilitiesDatabase::DATA_PATH, static_cast<int32_t>(data.type), data.abilityTemplate);
        if (object)
            Engine::Destroy(*object);
        return nullptr;
    }
    // A damaged save or preset may name a level past the table; the record must match what plays.
    level = std::clamp(level, 0, std::max(0, data.LevelsCount() - 1));
    // With 5 levels, a requested 9 has become 4 by now and a -1 has become 0, so the level saved
    // below is the one the component was given.
    behavior->Init(shared, level);
    if (!behavior->GetAbilityData()) {
        // The component plays another ability's record: owned, it would be saved and listed and
        // never work.
        Engine::Log::Error("{}: ability {}: abilityTemplate \"{}\" carries another ability; it is not added",
                           AbilitiesDatabase::DATA_PATH, static_cast<int32_t>(data.type),
                           data.abilityTemplate);
        Engine::Destroy(*object);
        return nullptr;
    }

    // The ingredients are taken after the new component has accepted its record, so a template
    // that fails above costs the player nothing.
    if (data.isEvolution) {
        for (const EvolutionRequirement& requirement : data.evolutionRequirements) {
            if (!requirement.shouldRemoveAfterEvolution)
                continue;
            IAbilityBehavior* consumed = GetAquiredAbility(requirement.abilityType);
            if (!consumed)
                continue;
            consumed->Clear();
            // After Clear the pointer is just compared, not called through.
            std::erase_if(aquiredAbilities,
                          [consumed](const Owned& owned) { return owned.behavior == consumed; });
            save->RemoveAbility(requirement.abilityType);
            // Without this entry the consumed type, now at level -1 in the save, would look like a
            // new ability and could be offered again.
            removedAbilities.push_back(requirement.abilityType);
        }
    }

    save->SetAbilityLevel(data.type, level);
    aquiredAbilities.push_back({behavior});
    return behavior;
}

int AbilityManager::GetActiveAbilitiesCount() const {
    int count = 0;
    for (const Owned& owned : aquiredAbilities)
        if (IAbilityBehavior* behavior = owned.behavior.Get())
            if (AbilityData* data = behavior->GetAbilityData(); data && data->isActiveAbility)
                ++count;
    return count;
}

int AbilityManager::GetPassiveAbilitiesCount() const {
    int count = 0;
    for (const Owned& owned : aquiredAbilities)
        if (IAbilityBehavior* behavior = owned.behavior.Get())
            if (AbilityData* data = behavior->GetAbilityData(); data && !data->isActiveAbility)
                ++count;
    return count;
}

void AbilityManager::ShowWeaponSelectScreen() {
    std::vector<AbilityData*> weapons;
    // Slots are dereferenced without a check here and in the other scans below, which relies on
    // RefuseUnplayable having dropped the empty ones.
    for (const AbilityDataSlot& slot : abilitiesDatabase->abilities)
        if (slot.data->isWeaponAbility && !slot.data->isEvolution)
            weapons.push_back(slot.data.get());
    if (weapons.empty()) {
        Engine::Log::Error("{}: the catalogue has no starting weapon; the run starts unarmed",
                           AbilitiesDatabase::DATA_PATH);
        return;
    }
    GameScreenBehavior* screen = StageController::GameScreen();
    if (onAbilitiesOffered.Count() == 0 && !(screen && screen->AbilitiesWindow())) {
        // No window to choose in: the first starting weapon of the catalogue is the default.
        AddAbility(*weapons.front(), 0);
        return;
    }
    std::vector<AbilityData*> choice;
    std::vector<AbilityData*> remaining = weapons;
    // A drawn weapon leaves `remaining`, so no entry is offered twice. With fewer than OFFER_SIZE
    // weapons the choice holds them all, in random order.
    while (!remaining.empty() && static_cast<int>(choice.size()) < OFFER_SIZE) {
        const int index = Engine::Random::Range(0, static_cast<int>(remaining.size()));
        choice.push_back(remaining[static_cast<size_t>(index)]);
        remaining.erase(remaining.begin() + index);
    }
    Offer(choice, false);
}

void AbilityManager::Offer(const std::vector<AbilityData*>& offers, bool isLevelUp) {
    onAbilitiesOffered(offers, isLevelUp);
    if (GameScreenBehavior* screen = StageController::GameScreen())
        screen->ShowAbilitiesPanel(offers, isLevelUp);
}

void AbilityManager::OnXpLevelChanged(int level) {
    ExperienceManager* experience = StageController::ExperienceManager();
    std::vector<AbilityData*> offers = SelectWeightedAbilities(level, OFFER_SIZE);
    if (offers.empty()) {
        // The level passes without a choice, also one a closed process left waiting.
        if (experience)
            experience->ReleaseLevelUps();
        return;
    }
    // Rerolls and banish replacements draw with this level, so they get the same early-level
    // weighting as the offer they change.
    lastAbilityPickLevel = level;
    // Further levels wait for this one's pick, so each gets its own window; only a window on
    // screen ever lets go of them.
    GameScreenBehavior* screen = StageController::GameScreen();
    if (experience && screen && screen->AbilitiesWindow())
        experience->HoldLevelUps();
    Offer(offers, true);
}

void AbilityManager::OnLevelUpClosed() {
    if (ExperienceManager* experience = StageController::ExperienceManager())
        experience->ReleaseLevelUps();
}

bool AbilityManager::ConsumedBy(const AbilityData& evolution, AbilityType type) {
    return std::any_of(evolution.evolutionRequirements.begin(), evolution.evolutionRequirements.end(),
                       [type](const EvolutionRequirement& requirement) {
                           return requirement.shouldRemoveAfterEvolution && requirement.abilityType == type;
                       });
}

bool AbilityManager::IsRemoved(AbilityType type) const {
    return std::find(removedAbilities.begin(), removedAbilities.end(), type) != removedAbilities.end();
}

// Both totals start again at 0, whatever the caller passed in. A saved type the catalogue lacks
// fills no slot.
void AbilityManager::CountSavedKinds(int& active, int& passive) const {
    active = passive = 0;
    for (AbilityType type : save->GetSavedAbilities()) {
        const AbilityData* data = GetAbilityData(type);
        if (!data)
            continue;
        if (data->isActiveAbility)
            ++active;
        else
            ++passive;
    }
}

std::vector<AbilityData*> AbilityManager::GetAvailableAbilities() const {
    int active = 0, passive = 0;
    CountSavedKinds(active, passive);

    std::vector<AbilityData*> available;
    for (const AbilityDataSlot& slot : abilitiesDatabase->abilities) {
        AbilityData& data = *slot.data;
        if (data.isEndgameAbility)
            continue;
        const int level = GetAbilityLevel(data.type);
        // An unowned ability has level -1. With 5 levels the test drops an ability at level 4; a
        // one-level ability passes while unowned (-1 is below 0) and drops out once owned at 0.
        if (level >= data.LevelsCount() - 1 || IsRemoved(data.type))
            continue;
        if (data.isEvolution) {
            // The separate test for ownership matters when the required level is below 0, which an
            // unowned ability's -1 could otherwise meet. With no requirements at all, all_of is
            // true and the evolution is available.
            const bool met = std::all_of(data.evolutionRequirements.begin(), data.evolutionRequirements.end(),
                                         [this](const EvolutionRequirement& requirement) {
                                             const int owned = GetAbilityLevel(requirement.abilityType);
                                             return owned >= 0 && owned >= requirement.requiredAbilityLevel;
                                         });
            if (met)
                available.push_back(&data);
            continue;
        }
        const bool owned = level >= 0;
        if (data.isWeaponAbility && !owned)
            continue;
        // Capacity limits new abilities; an owned one can still rise when its slots are full.
        // Evolutions were handled above and skip this check.
        if (owned || (data.isActiveAbility ? active < ActiveAbilitiesCapacity()
                                           : passive < PassiveAbilitiesCapacity()))
            available.push_back(&data);
    }
    if (available.empty())
        for (const AbilityDataSlot& slot : abilitiesDatabase->abilities)
            if (slot.data->isEndgameAbility)
                available.push_back(slot.data.get());
    return available;
}

std::vector<WeightedAbility>
AbilityManager::GetWeightedAbilities(int level, const std::set<AbilityType>& excludeTypes) const {
    std::vector<AbilityData*> remaining = GetAvailableAbilities();
    // Exclusion comes after the endgame fallback inside GetAvailableAbilities, so if it empties
    // the list, no endgame abilities step in.
    std::erase_if(remaining,
                  [&excludeTypes](const AbilityData* data) { return excludeTypes.contains(data->type); });

    const int active = GetActiveAbilitiesCount();
    const int passive = GetPassiveAbilitiesCount();
    const AbilitiesDatabase& weights = *abilitiesDatabase;
    std::vector<WeightedAbility> entries;
    entries.reserve(remaining.size());
    for (AbilityData* data : remaining) {
        // Factors multiply. With the default values, an unowned active ability at level 3, with 1
        // active and 2 passive owned, weighs 1 * 1.2 * 1.2 = 1.44; an evolution in its place
        // weighs 14.4. With equal counts neither kind gets the balancing factor.
        float weight = IsOwned(*data) ? weights.aquiredAbilityWeightMultiplier : 1;
        if (data->isActiveAbility) {
            if (level <= 9)
                weight *= weights.firstLevelsActiveAbilityWeightMultiplier;
            if (active < passive)
                weight *= weights.lessAbilitiesOfTypeWeightMultiplier;
            if (data->isEvolution)
                weight *= weights.evolutionAbilityWeightMultiplier;
        } else {
            if (IsRequiredForAquiredEvolution(data->type))
                weight *= weights.requiredForEvolutionWeightMultiplier;
            if (passive < active)
                weight *= weights.lessAbilitiesOfTypeWeightMultiplier;
        }
        entries.push_back({data, weight});
    }
    return entries;
}

std::vector<AbilityData*> AbilityManager::SelectWeightedAbilities(int level, int maxCount,
                                                                  const std::set<AbilityType>& excludeTypes) {
    std::vector<WeightedAbility> entries = GetWeightedAbilities(level, excludeTypes);
    std::vector<AbilityData*> chosen;
    while (!entries.empty() && static_cast<int>(chosen.size()) < maxCount) {
        float sum = 0;
        for (const WeightedAbility& entry : entries)
            sum += entry.weight;
        // Written as a negation so that a NaN sum stops the draw as well as a zero one.
        if (!(sum > 0))
            break;
        const float draw = Engine::Random::Value();
        size_t pick = entries.size();
        float running = 0;
        // Each weight becomes a share of the sum. Weights 1.2, 1 and 1.8 give running sums of 0.3,
        // 0.55 and 1, so a draw of 0.5 picks the second. The picked entry is erased below and the
        // next round works with a new sum, so no entry comes twice.
        for (size_t i = 0; i < entries.size(); ++i) {
            running += entries[i].weight / sum;
            if (draw <= running) {
                pick = i;
                break;
            }
        }
        // Rounding can leave the running sum just below a draw of 1.
        if (pick == entries.size())
            pick = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(entries.size())));
        chosen.push_back(entries[pick].abilityData);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return chosen;
}

bool AbilityManager::TryRerollAbilityChoices(std::vector<AbilityData*>& newChoices) {
    if (!runChoices || runChoices->rerollsRemaining <= 0)
        return false;
    std::vector<AbilityData*> offers = SelectWeightedAbilities(lastAbilityPickLevel, OFFER_SIZE);
    if (offers.empty())
        return false;
    // The reroll is paid for after the new offers are known, so a draw that finds nothing costs
    // none and leaves `newChoices` alone.
    --runChoices->rerollsRemaining;
    newChoices = std::move(offers);
    return true;
}

bool AbilityManager::TryBanishAbility(AbilityType abilityType) {
    if (!runChoices || runChoices->banishUsed || IsRemoved(abilityType))
        return false;
    // An owned ability can be banished too: it keeps its component and level but isn't offered for
    // an upgrade again.
    removedAbilities.push_back(abilityType);
    runChoices->banishUsed = true;
    return true;
}

std::vector<AbilityData*>
AbilityManager::RefreshAbilityChoicesAfterBanish(const std::vector<AbilityData*>& currentChoices,
                                                 AbilityType banishedType) {
    std::vector<AbilityData*> kept;
    // The kept choices are excluded along with the banished type, so the replacement is new to the
    // window. From A, B and C, banishing B gives A, C and another ability at the end, or just A
    // and C when none is left.
    std::set<AbilityType> exclusions{banishedType};
    for (AbilityData* data : currentChoices) {
        if (!data || data->type == banishedType)
            continue;
        kept.push_back(data);
        exclusions.insert(data->type);
    }
    for (AbilityData* replacement : SelectWeightedAbilities(lastAbilityPickLevel, 1, exclusions))
        kept.push_back(replacement);
    return kept;
}

void AbilityManager::PickAbility(AbilityData& data) {
    const int saved = GetAbilityLevel(data.type);
    if (saved < 0) {
        AddAbility(data, 0);
        return;
    }
    // An endgame ability keeps its level, yet Upgrade still raises the event, so its component
    // applies that level again. Others go up by one and stop at the top: with 4 levels, 2 becomes
    // 3 and 3 stays 3.
    int level = data.isEndgameAbility ? saved : saved + 1;
    level = std::clamp(level, 0, std::max(0, data.LevelsCount() - 1));
    // Saved first, so a listener of the upgrade event that asks for the level gets the new one.
    save->SetAbilityLevel(data.type, level);
    data.Upgrade(level);
}

int AbilityManager::GetAbilityLevel(AbilityType type) const {
    return save->GetAbilityLevel(type);
}

IAbilityBehavior* AbilityManager::GetAquiredAbility(AbilityType type) const {
    for (const Owned& owned : aquiredAbilities)
        if (IAbilityBehavior* behavior = owned.behavior.Get(); behavior && behavior->GetAbilityType() == type)
            return behavior;
    return nullptr;
}

bool AbilityManager::IsAbilityAquired(AbilityType type) const {
    return GetAquiredAbility(type) != nullptr;
}

bool AbilityManager::IsRequiredForAquiredEvolution(AbilityType type) const {
    for (const Owned& owned : aquiredAbilities) {
        IAbilityBehavior* behavior = owned.behavior.Get();
        AbilityData* data = behavior ? behavior->GetAbilityData() : nullptr;
        if (!data || !data->isActiveAbility || data->isEvolution)
            continue;
        for (const EvolutionRequirement& requirement : data->evolutionRequirements)
            if (requirement.abilityType == type)
                return true;
    }
    return false;
}

// Finds the first evolution in catalogue order that needs `type` together with something else. For
// requirements A, B, C it pairs A with B, and both B and C with A. Without a match `other` is
// `type` itself.
bool AbilityManager::HasEvolution(AbilityType type, AbilityType& other) const {
    other = type;
    for (const AbilityDataSlot& slot : abilitiesDatabase->abilities) {
        if (!slot.data->isEvolution)
            continue;
        const std::vector<EvolutionRequirement>& requirements = slot.data->evolutionRequirements;
        for (size_t i = 0; i < requirements.size(); ++i) {
            if (requirements[i].abilityType != type)
                continue;
            if (requirements.size() < 2)
                break;
            other = requirements[i == 0 ? 1 : 0].abilityType;
            return true;
        }
    }
    return false;
}

bool AbilityManager::HasAvailableAbilities() const {
    return !GetAvailableAbilities().empty();
}

AbilityData* AbilityManager::GetAbilityData(AbilityType type) const {
    return abilitiesDatabase->GetAbility(type);
}

std::vector<AbilityType> AbilityManager::GetAquiredAbilityTypes() const {
    std::vector<AbilityType> types;
    for (const Owned& owned : aquiredAbilities)
        if (IAbilityBehavior* behavior = owned.behavior.Get())
            types.push_back(behavior->GetAbilityType());
    return types;
}

ChestRewards AbilityManager::ShowChest() {
    ChestRewards rewards;
    rewards.available = GetAvailableAbilities();

    struct Draw {
        AbilityData* data;
        int remaining;
    };
    std::vector<Draw> table;
    int total = 0;
    for (AbilityData* data : rewards.available) {
        // Draws left until the top level: with 5 levels, an unowned ability (-1) gives 5 and one
        // at level 2 gives 2.
        const int draws = data->LevelsCount() - 1 - GetAbilityLevel(data->type);
        table.push_back({data, draws});
        total += draws;
    }

    int count = 1;
    // The larger tier is tried first, and a miss gets a fresh draw for three rewards. With 3 or 4
    // draws left, five isn't tried; below 3 the chest holds one.
    if (total >= 5) {
        if (Engine::Random::Value() < chestChanceTier5)
            count = 5, rewards.tier = 2;
        else if (Engine::Random::Value() < chestChanceTier3)
            count = 3, rewards.tier = 1;
    } else if (total >= 3 && Engine::Random::Value() < chestChanceTier3) {
        count = 3, rewards.tier = 1;
    }

    int active = GetActiveAbilitiesCount();
    int passive = GetPassiveAbilitiesCount();
    auto selected = [&rewards](const AbilityData* data) {
        return std::find(rewards.selected.begin(), rewards.selected.end(), data) != rewards.selected.end();
    };
    for (int drawn = 0; drawn < count && !table.empty(); ++drawn) {
        // Abilities are drawn evenly, whatever their draws left. Since an entry leaves the table
        // after its draw, even an endgame ability with 0 draws left can come up once.
        const size_t index = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(table.size())));
        AbilityData* data = table[index].data;
        if (--table[index].remaining <= 0)
            table.erase(table.begin() + static_cast<std::ptrdiff_t>(index));
        // Must be worked out before the push below, after which `selected(data)` would be true for
        // this draw. A repeat, an evolution or an owned ability fills no new slot.
        const bool takesSlot = !selected(data) && !data->isEvolution && !IsOwned(*data);
        rewards.selected.push_back(data);
        // What the evolution consumes can't be given back by a later draw of the same chest.
        if (data->isEvolution)
            std::erase_if(table, [data](const Draw& entry) { return ConsumedBy(*data, entry.data->type); });
        if (!takesSlot)
            continue;
        const bool isActive = data->isActiveAbility;
        int& filled = isActive ? active : passive;
        ++filled;
        if (filled != (isActive ? ActiveAbilitiesCapacity() : PassiveAbilitiesCapacity()))
            continue;
        // The last free slot of this kind is now taken, so its unowned entries leave the table
        // unless this chest already gives them. Going from 4 to 5 active abilities with a capacity
        // of 5 triggers it.
        std::erase_if(table, [&](const Draw& entry) {
            return entry.data->isActiveAbility == isActive && !IsOwned(*entry.data) && !selected(entry.data);
        });
    }

    // Chests hold 5, 3 or 1, so a short draw steps down to a size it can fill. Four rewards of a
    // planned 5 become 3 at tier 1; two become 1 at tier 0.
    while (static_cast<int>(rewards.selected.size()) < count && count > 1) {
        count -= 2;
        --rewards.tier;
        if (static_cast<int>(rewards.selected.size()) > count)
            rewards.selected.resize(static_cast<size_t>(count));
    }

    // The chest window restarts time when it closes; without one, time runs on.
    if (onChestOpened.Count() > 0) {
        Engine::Time::SetTimeScale(0);
        onChestOpened(rewards);
    }
    if (GameScreenBehavior* screen = StageController::GameScreen();
        screen && screen->ShowChestWindow(rewards.tier, rewards.available, rewards.selected))
        Engine::Time::SetTimeScale(0);

    // Rewards are applied one by one after the window has been told, so a new ability drawn twice
    // is added at level 0 and then raised to 1.
    for (AbilityData* data : rewards.selected) {
        // An ability an evolution of this chest has consumed stays consumed.
        if (IsRemoved(data->type))
            continue;
        if (!IsOwned(*data)) {
            AddAbility(*data, 0);
            continue;
        }
        const int saved = GetAbilityLevel(data->type);
        const int level =
            data->isEndgameAbility ? saved : std::min(std::max(0, saved + 1), data->LevelsCount() - 1);
        save->SetAbilityLevel(data->type, level);
        data->Upgrade(level);
    }
    return rewards;
}

} // namespace Quellhorn::Core::Abilities
