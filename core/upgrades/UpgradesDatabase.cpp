/*
 * Loads the upgrade list and looks records up by position or by type; the pointers handed out lead
 * into the upgrades vector, so they hold only until that vector is changed or destroyed.
 */
#include "core/upgrades/UpgradesDatabase.h"

#include "engine/DataRecords.h"

namespace Quellhorn::Core::Upgrades {

UpgradesDatabase UpgradesDatabase::Load() {
    return Engine::DataRecords::Load<UpgradesDatabase>(DATA_PATH);
}

const UpgradeData* UpgradesDatabase::GetUpgrade(int index) const {
    if (index < 0 || index >= UpgradesCount())
        return nullptr;
    return &upgrades[static_cast<size_t>(index)];
}

const UpgradeData* UpgradesDatabase::GetUpgrade(UpgradeType type) const {
    for (const UpgradeData& upgrade : upgrades)
        if (upgrade.upgradeType == type)
            return &upgrade;
    return nullptr;
}

} // namespace Quellhorn::Core::Upgrades
