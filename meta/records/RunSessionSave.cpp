/*
 * Changes and stores the record of one run, whose fields fall into two groups with separate
 * lifetimes. CaptureSessionContext and ClearSessionContext handle the mode, tier and daily fields,
 * while ResetForNewRun handles relics, revives and counters. Neither group's methods touch the
 * other group, so a wholly blank record takes both calls.
 */
#include "meta/records/RunSessionSave.h"

#include <algorithm>

namespace Quellhorn::Meta::Records {

void RunSessionSave::CaptureSessionContext(Session::RunMode mode, Session::DifficultyTier tier,
                                           int32_t endlessLoops, int32_t seed, bool dailyScored) {
    runMode = mode;
    difficulty = tier;
    endlessLoopCount = endlessLoops;
    dailySeed = seed;
    isDailyScoredRun = dailyScored;
    hasSessionContext = true;
}

void RunSessionSave::ClearSessionContext() {
    hasSessionContext = false;
    endlessLoopCount = 0;
    dailySeed = 0;
    isDailyScoredRun = false;
    runMode = Session::RunMode::Campaign;
    difficulty = Session::DifficultyTier::Normal;
}

void RunSessionSave::ResetForNewRun(int32_t startingRerolls) {
    activeRelicIds.clear();
    comboBurstCount = 0;
    banishUsed = false;
    adReviveUsed = false;
    upgradeReviveUsed = false;
    phoenixReviveUsed = false;
    rerollsRemaining = startingRerolls;
    // Kill counts restart with the run. A mark of 120 left over from the last run would make a new
    // run of 50 kills credit nothing.
    lifetimeKillsCredited = 0;
}

bool RunSessionSave::TryAddRelic(const std::string& relicId, int maxSlots) {
    // A held id is refused even when slots are free, so the list never gains a duplicate here.
    if (std::ranges::find(activeRelicIds, relicId) != activeRelicIds.end() ||
        static_cast<int>(activeRelicIds.size()) >= maxSlots)
        return false;
    activeRelicIds.push_back(relicId);
    return true;
}

int32_t RunSessionSave::TakeUncreditedKills(int32_t runKills) {
    // The stored mark is the highest kill count seen so far. Calls with 30, then 45, then 40
    // return 30, 15 and 0, and the mark stays at 45.
    const int32_t fresh = std::max(0, runKills - lifetimeKillsCredited);
    lifetimeKillsCredited = std::max(lifetimeKillsCredited, runKills);
    return fresh;
}

void RunSessionSave::Visit(Engine::RecordVisitor& visitor) {
    visitor.Field("activeRelicIds", activeRelicIds);
    visitor.Field("comboBurstCount", comboBurstCount);
    visitor.Field("banishUsed", banishUsed);
    visitor.Field("rerollsRemaining", rerollsRemaining);
    visitor.Field("adReviveUsed", adReviveUsed);
    visitor.Field("upgradeReviveUsed", upgradeReviveUsed);
    visitor.Field("phoenixReviveUsed", phoenixReviveUsed);
    visitor.Field("hasSessionContext", hasSessionContext);
    visitor.Field("runMode", runMode);
    visitor.Field("difficulty", difficulty);
    visitor.Field("endlessLoopCount", endlessLoopCount);
    visitor.Field("dailySeed", dailySeed);
    visitor.Field("isDailyScoredRun", isDailyScoredRun);
    visitor.Field("lifetimeKillsCredited", lifetimeKillsCredited);
}

} // namespace Quellhorn::Meta::Records
