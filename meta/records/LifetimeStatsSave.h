#pragma once

#include "core/save/ISave.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Quellhorn::Meta::Records {

// The save record "QH Lifetime Stats": what every run of the player adds up to (kills, runs won
// and lost, the best endless loop). The streak keys are kept in the record but no part of the game
// writes them yet.
class LifetimeStatsSave : public Core::Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "QH Lifetime Stats";

    // Stored.
    int32_t totalEnemiesKilled = 0;
    int32_t totalRunsCompleted = 0;
    int32_t totalRunsFailed = 0;
    int32_t endlessLoopsBest = 0;
    int32_t dailyStreak = 0;
    std::string lastDailyDate;

    int32_t TotalEnemiesKilled() const { return totalEnemiesKilled; }
    void SetTotalEnemiesKilled(int32_t value) { totalEnemiesKilled = value; }
    int32_t TotalRunsCompleted() const { return totalRunsCompleted; }
    void SetTotalRunsCompleted(int32_t value) { totalRunsCompleted = value; }
    int32_t TotalRunsFailed() const { return totalRunsFailed; }
    void SetTotalRunsFailed(int32_t value) { totalRunsFailed = value; }
    int32_t EndlessLoopsBest() const { return endlessLoopsBest; }
    // Keeps the larger of the stored and the given value.
    void SetEndlessLoopsBest(int32_t value) { UpdateEndlessLoopsBest(value); }
    int32_t DailyStreak() const { return dailyStreak; }
    void SetDailyStreak(int32_t value) { dailyStreak = value; }
    const std::string& LastDailyDate() const { return lastDailyDate; }
    void SetLastDailyDate(std::string value) { lastDailyDate = std::move(value); }

    // Adds a count above 0.
    void AddKills(int32_t count) {
        if (count > 0)
            totalEnemiesKilled += count;
    }
    void IncrementRunsCompleted() { ++totalRunsCompleted; }
    void IncrementRunsFailed() { ++totalRunsFailed; }
    void UpdateEndlessLoopsBest(int32_t loops) { endlessLoopsBest = std::max(endlessLoopsBest, loops); }

    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("totalEnemiesKilled", totalEnemiesKilled);
        visitor.Field("totalRunsCompleted", totalRunsCompleted);
        visitor.Field("totalRunsFailed", totalRunsFailed);
        visitor.Field("endlessLoopsBest", endlessLoopsBest);
        visitor.Field("dailyStreak", dailyStreak);
        visitor.Field("lastDailyDate", lastDailyDate);
    }
};

} // namespace Quellhorn::Meta::Records
