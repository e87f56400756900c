#pragma once

#include "core/upgrades/UpgradeData.h"
#include "engine/Json.h"

#include <vector>

namespace Quellhorn::Core::Upgrades {

// The design-time list of the permanent upgrades, read from data/upgrades.json, in the order the
// lobby shows them.
struct UpgradesDatabase {
    // The file of the shipped database, relative to the data folder.
    static constexpr const char* DATA_PATH = "upgrades.json";

    // Every upgrade.
    std::vector<UpgradeData> upgrades;

    // The shipped database; a broken file is logged and gives what could be read.
    static UpgradesDatabase Load();

    // The number of upgrades.
    int UpgradesCount() const { return static_cast<int>(upgrades.size()); }
    // The upgrade at `index`, or null when the index is outside the list.
    const UpgradeData* GetUpgrade(int index) const;
    // The first upgrade of type `type`, or null.
    const UpgradeData* GetUpgrade(UpgradeType type) const;

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("upgrades", upgrades); }
};

} // namespace Quellhorn::Core::Upgrades
