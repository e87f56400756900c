/*
 * Joins the saved levels to the design tables: the level comes from the save record, its value
 * from the database entry of the same type. OnCreate has to run first, since it claims the shared
 * instance and fills the save pointer; until then every type reads as level -1 and increments are
 * dropped. Level changes go into the record's working map, and nothing here writes them to
 * storage.
 */
#include "core/upgrades/UpgradesManager.h"

#include "core/services/ServiceLocator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"

#include <algorithm>

namespace Quellhorn::Core::Upgrades {

namespace {

Engine::Ref<UpgradesManager> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

} // namespace

UpgradesManager* UpgradesManager::Instance() {
    return instance.Get();
}

void UpgradesManager::OnCreate() {
    if (instance) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
    if (Save::ISaveManager* saves = ServiceLocator::SaveManager())
        save = saves->GetSave<UpgradesSave>(UpgradesSave::SAVE_NAME);
    if (!save) {
        Engine::Log::Error("The record \"{}\" is not available; upgrade levels bought now are not saved",
                           UpgradesSave::SAVE_NAME);
        save = std::make_shared<UpgradesSave>();
    }
    // Init must precede the loop: it builds the map that GetUpgradeLevel reads, and without it a
    // saved level would read as -1 and be overwritten by a lower devStartLevel.
    save->Init();
    // With devStartLevel 1, a saved 3 stays 3 and a missing level (-1) becomes 1.
    for (const UpgradeData& upgrade : database.upgrades)
        if (save->GetUpgradeLevel(upgrade.upgradeType) < upgrade.devStartLevel)
            save->SetUpgradeLevel(upgrade.upgradeType, upgrade.devStartLevel);
}

int32_t UpgradesManager::GetUpgradeLevel(UpgradeType type) const {
    return save ? save->GetUpgradeLevel(type) : -1;
}

void UpgradesManager::IncrementUpgradeLevel(UpgradeType type) {
    if (save)
        save->SetUpgradeLevel(type, GetUpgradeLevel(type) + 1);
}

bool UpgradesManager::IsUpgradeAquired(UpgradeType type) const {
    return GetUpgradeLevel(type) != -1;
}

const UpgradeData* UpgradesManager::GetUpgradeData(UpgradeType type) const {
    return database.GetUpgrade(type);
}

float UpgradesManager::GetUpgadeValue(UpgradeType type) const {
    int32_t level = GetUpgradeLevel(type);
    if (level < 0)
        return 0;
    const UpgradeData* data = GetUpgradeData(type);
    // An empty table has to be ruled out before the clamp below, which would give index -1 and a
    // null level; with three levels, a saved 5 becomes index 2.
    if (!data || data->levels.empty())
        return 0;
    // Only a shrunken table under an old save gets here past the end: the top level is what was bought.
    return data->GetLevel(std::min(level, data->LevelsCount() - 1))->Value();
}

} // namespace Quellhorn::Core::Upgrades
