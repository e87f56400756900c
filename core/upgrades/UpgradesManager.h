#pragma once

#include "core/upgrades/UpgradesDatabase.h"
#include "core/upgrades/UpgradesSave.h"
#include "engine/Component.h"

#include <cstdint>
#include <memory>

namespace Quellhorn::Core::Upgrades {

// The keeper of the permanent upgrades: the levels bought, held in the save record "Upgrades
// Save", and the value each level gives, from its database. It reads the record as it is created,
// so every other component can ask for levels in its own creation step, and raises each saved
// level to its upgrade's `devStartLevel` there. One instance lives for the whole process, kept
// across scene loads; a second one destroys its object.
class UpgradesManager : public Engine::Component {
public:
    // Design-time: every upgrade with its level table.
    UpgradesDatabase database;

    // The live manager, or null.
    static UpgradesManager* Instance();

    // The 0-based level bought of `type`, or -1 when none is.
    int32_t GetUpgradeLevel(UpgradeType type) const;
    // Buys the next level of `type`: -1 becomes 0, the first level.
    void IncrementUpgradeLevel(UpgradeType type);
    // True when some level of `type` is bought.
    bool IsUpgradeAquired(UpgradeType type) const;
    // The design data of `type`, or null when the database has none.
    const UpgradeData* GetUpgradeData(UpgradeType type) const;
    // The value of the level bought of `type`: 0 when none is bought or the database has no level
    // table for it; the last level's value for a saved level past the end of the table.
    float GetUpgadeValue(UpgradeType type) const;

    // Becomes the one manager (or destroys its object), reads the record and applies devStartLevel.
    void OnCreate() override;

private:
    std::shared_ptr<UpgradesSave> save;
};

} // namespace Quellhorn::Core::Upgrades
