#pragma once

#include "core/save/ISave.h"
#include "core/upgrades/UpgradeType.h"
#include "engine/Json.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Quellhorn::Core::Upgrades {

// One stored entry of the upgrades record: a type and the level bought.
struct UpgradeSave {
    // The upgrade, stored as its number.
    UpgradeType upgradeType = UpgradeType::Armor;
    // The 0-based level bought.
    int32_t level = 0;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("upgradeType", upgradeType);
        visitor.Field("level", level);
    }
};

// The save record "Upgrades Save": the level bought of each permanent upgrade. It is stored as a
// list of entries and worked on as a map from type to level, built by Init from the stored list
// and copied back into it by Flush. The map keeps the order in which types were first added
// (stored entries first, in stored order, then types set later), so a save is written back in
// the order it was read. A type stored twice reads as the larger of its levels and is written once.
class UpgradesSave : public Save::ISave {
public:
    // The save record name.
    static constexpr const char* SAVE_NAME = "Upgrades Save";

    // The stored form, current as of the last Init or Flush.
    std::vector<UpgradeSave> savedUpgrades;

    // Builds the working map from the stored entries.
    void Init();
    // Copies the working map into the stored entries.
    void Flush() override;
    // The level of `type`, or -1 when it has none.
    int32_t GetUpgradeLevel(UpgradeType type) const;
    // Sets or adds the level of `type`.
    void SetUpgradeLevel(UpgradeType type, int32_t level);
    // Forgets the level of `type`, if it has one.
    void RemoveUpgrade(UpgradeType type);
    // Forgets every level.
    void Clear() { upgradesLevels.clear(); }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("savedUpgrades", savedUpgrades); }

private:
    // The working form: (type, level) pairs in the order the types were first added.
    std::vector<std::pair<UpgradeType, int32_t>> upgradesLevels;
};

} // namespace Quellhorn::Core::Upgrades
