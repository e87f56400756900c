#pragma once

#include "core/save/ISave.h"
#include "meta/session/DifficultyTier.h"
#include "meta/session/RunMode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Meta::Records {

// The save record "QH Run Session": what belongs to one run beyond the "Stage" record. The relics
// held, the combos counted, the level-up window's rerolls and banish, the three revives spent, and
// the run's context (mode, tier, endless loops, daily seed and whether the daily attempt is
// scored), so that an interrupted run comes back as the run it was. It is reset when a run is
// configured and kept through mid-run saves; its context is cleared when the run ends.
class RunSessionSave : public Core::Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "QH Run Session";

    // Stored: ids of the relics held in the current run, in grant order.
    std::vector<std::string> activeRelicIds;
    // Stored: element combos set off in the run.
    int32_t comboBurstCount = 0;
    // Stored: the run's banish has been spent.
    bool banishUsed = false;
    // Stored: rerolls left in the run.
    int32_t rerollsRemaining = 1;
    // Stored: the free revive, the upgrade revive and the phoenix relic's revive spent in the run.
    bool adReviveUsed = false;
    bool upgradeReviveUsed = false;
    bool phoenixReviveUsed = false;
    // Stored: the next five keys describe a run in progress.
    bool hasSessionContext = false;
    // Stored: that run's mode and tier (a cleared context holds Normal).
    Session::RunMode runMode = Session::RunMode::Campaign;
    Session::DifficultyTier difficulty = Session::DifficultyTier::Easy;
    // Stored: endless loops completed.
    int32_t endlessLoopCount = 0;
    // Stored: the daily seed, 0 outside daily runs.
    int32_t dailySeed = 0;
    // Stored: the daily run counts for the day's score.
    bool isDailyScoredRun = false;
    // Stored: how many of the run's kills the lifetime statistics already hold, so that a run
    // that ends again after a revive credits only the kills made since.
    int32_t lifetimeKillsCredited = 0;

    const std::vector<std::string>& ActiveRelicIds() const { return activeRelicIds; }
    int32_t ComboBurstCount() const { return comboBurstCount; }
    void SetComboBurstCount(int32_t value) { comboBurstCount = value; }
    bool BanishUsed() const { return banishUsed; }
    void SetBanishUsed(bool value) { banishUsed = value; }
    int32_t RerollsRemaining() const { return rerollsRemaining; }
    void SetRerollsRemaining(int32_t value) { rerollsRemaining = value; }
    bool AdReviveUsed() const { return adReviveUsed; }
    void SetAdReviveUsed(bool value) { adReviveUsed = value; }
    bool UpgradeReviveUsed() const { return upgradeReviveUsed; }
    void SetUpgradeReviveUsed(bool value) { upgradeReviveUsed = value; }
    bool PhoenixReviveUsed() const { return phoenixReviveUsed; }
    void SetPhoenixReviveUsed(bool value) { phoenixReviveUsed = value; }
    bool HasSessionContext() const { return hasSessionContext; }
    Session::RunMode SavedRunMode() const { return runMode; }
    Session::DifficultyTier SavedDifficulty() const { return difficulty; }
    int32_t SavedEndlessLoopCount() const { return endlessLoopCount; }
    int32_t SavedDailySeed() const { return dailySeed; }
    bool SavedIsDailyScoredRun() const { return isDailyScoredRun; }

    // Stores the run's context and marks it present.
    void CaptureSessionContext(Session::RunMode mode, Session::DifficultyTier tier, int32_t endlessLoops,
                               int32_t seed, bool dailyScored);
    // Marks the context gone and puts its keys back to a campaign run at Normal.
    void ClearSessionContext();
    // Empties the run's relics, combos, banish and revives and gives it `startingRerolls`; the
    // context keys are left alone.
    void ResetForNewRun(int32_t startingRerolls);
    // Appends `relicId` unless it is held already or `maxSlots` are held; true when appended.
    bool TryAddRelic(const std::string& relicId, int maxSlots);
    void IncrementComboBurstCount() { ++comboBurstCount; }
    // The kills of a run of `runKills` not yet credited to the lifetime statistics (never below
    // 0); they count as credited from now on.
    int32_t TakeUncreditedKills(int32_t runKills);

    void Visit(Engine::RecordVisitor& visitor) override;
};

} // namespace Quellhorn::Meta::Records
