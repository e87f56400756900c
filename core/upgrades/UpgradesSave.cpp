/*
 * Keeps the levels in a vector of pairs that is searched linearly. Lookups and changes touch only
 * that vector, so Init has to fill it from savedUpgrades before use, and later changes reach
 * savedUpgrades only through Flush.
 */
#include "core/upgrades/UpgradesSave.h"

#include <algorithm>

namespace Quellhorn::Core::Upgrades {

namespace {

// A template so that the const getter and the changing methods share one search; gives end() when
// the type is absent.
template <class Levels> auto FindType(Levels& levels, UpgradeType type) {
    return std::find_if(levels.begin(), levels.end(),
                        [type](const auto& entry) { return entry.first == type; });
}

} // namespace

void UpgradesSave::Init() {
    upgradesLevels.clear();
    for (const UpgradeSave& stored : savedUpgrades) {
        auto found = FindType(upgradesLevels, stored.upgradeType);
        // Stored levels 1 and 3 for one type end as 3, whatever their order.
        if (found == upgradesLevels.end())
            upgradesLevels.emplace_back(stored.upgradeType, stored.level);
        else
            found->second = std::max(found->second, stored.level);
    }
}

void UpgradesSave::Flush() {
    savedUpgrades.clear();
    for (const auto& [type, level] : upgradesLevels)
        savedUpgrades.push_back({type, level});
}

int32_t UpgradesSave::GetUpgradeLevel(UpgradeType type) const {
    auto found = FindType(upgradesLevels, type);
    return found == upgradesLevels.end() ? -1 : found->second;
}

// Unlike Init, this replaces without comparing, so a level can also go down.
void UpgradesSave::SetUpgradeLevel(UpgradeType type, int32_t level) {
    auto found = FindType(upgradesLevels, type);
    if (found == upgradesLevels.end())
        upgradesLevels.emplace_back(type, level);
    else
        found->second = level;
}

void UpgradesSave::RemoveUpgrade(UpgradeType type) {
    auto found = FindType(upgradesLevels, type);
    if (found != upgradesLevels.end())
        upgradesLevels.erase(found);
}

} // namespace Quellhorn::Core::Upgrades
