#pragma once

#include "core/upgrades/UpgradeLevel.h"
#include "core/upgrades/UpgradeType.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Core::Upgrades {

// One permanent upgrade as the designers define it: its type, how the lobby shows it and its table
// of levels. A saved level is a 0-based index into `levels`; -1 means not bought.
struct UpgradeData {
    // The version of this record's layout; not shown.
    int32_t dataVersion = 0;
    // The upgrade this record defines.
    UpgradeType upgradeType = UpgradeType::Armor;
    // The name of the sprite shown in the lobby.
    std::string icon;
    // The title shown in the lobby.
    std::string title;
    // The level every save is raised to at start (-1 raises nothing); for testing builds.
    int32_t devStartLevel = 0;
    // The levels in purchase order.
    std::vector<UpgradeLevel> levels;

    // The number of levels.
    int LevelsCount() const { return static_cast<int>(levels.size()); }
    // The level at `index`, or null when the index is outside the table.
    const UpgradeLevel* GetLevel(int index) const {
        if (index < 0 || index >= LevelsCount())
            return nullptr;
        return &levels[static_cast<size_t>(index)];
    }

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("dataVersion", dataVersion);
        visitor.Field("upgradeType", upgradeType);
        visitor.Field("icon", icon);
        visitor.Field("title", title);
        visitor.Field("devStartLevel", devStartLevel);
        visitor.Field("levels", levels);
    }
};

} // namespace Quellhorn::Core::Upgrades
