#pragma once

#include "core/save/ISave.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Meta::Records {

// The ids of the three talents.
struct TalentTreeIds {
    static constexpr const char* ExtraReroll = "talent_reroll";
    static constexpr const char* ExpandedMind = "talent_passive";
    static constexpr const char* GoldenInstinct = "talent_gold";
};

// The save record "QH Talent Tree": the talent points won from bosses and the talents bought with
// them, in unlock order. Talents stay unlocked for good.
class TalentTreeSave : public Core::Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "QH Talent Tree";

    // Stored.
    std::vector<std::string> unlockedNodeIds;
    int32_t talentPoints = 0;

    bool IsUnlocked(const std::string& nodeId) const {
        return std::ranges::find(unlockedNodeIds, nodeId) != unlockedNodeIds.end();
    }
    // Unlocks `nodeId` for `cost` points (free at 0 or less); false, costing nothing, when it is
    // unlocked already or the points are too few.
    bool TryUnlock(const std::string& nodeId, int32_t cost) {
        if (IsUnlocked(nodeId))
            return false;
        if (cost > 0) {
            if (talentPoints < cost)
                return false;
            talentPoints -= cost;
        }
        unlockedNodeIds.push_back(nodeId);
        return true;
    }
    const std::vector<std::string>& UnlockedNodeIds() const { return unlockedNodeIds; }
    int32_t TalentPoints() const { return talentPoints; }
    // Adds an amount above 0.
    void AddPoints(int32_t amount) {
        if (amount > 0)
            talentPoints += amount;
    }

    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("unlockedNodeIds", unlockedNodeIds);
        visitor.Field("talentPoints", talentPoints);
    }
};

} // namespace Quellhorn::Meta::Records
