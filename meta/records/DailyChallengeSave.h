#pragma once

#include "core/save/ISave.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Quellhorn::Meta::Records {

// The save record "QH Daily Challenge": the best daily score of all days and the best of the last
// UTC day a scored daily run was recorded on ("yyyyMMdd"), which also tells whether today's
// scored attempt is spent.
class DailyChallengeSave : public Core::Save::ISave {
public:
    // The record's name in the save.
    static constexpr const char* SAVE_NAME = "QH Daily Challenge";

    // Stored.
    std::string lastScoredDate;
    int32_t bestDailyScore = 0;
    int32_t todayBestScore = 0;

    const std::string& LastScoredDate() const { return lastScoredDate; }
    void SetLastScoredDate(std::string value) { lastScoredDate = std::move(value); }
    int32_t BestDailyScore() const { return bestDailyScore; }
    void SetBestDailyScore(int32_t value) { bestDailyScore = value; }
    int32_t TodayBestScore() const { return todayBestScore; }
    void SetTodayBestScore(int32_t value) { todayBestScore = value; }

    // Records a scored run of the day `utcDateKey`: a new day starts its best afresh.
    void RecordScore(const std::string& utcDateKey, int32_t score) {
        if (lastScoredDate != utcDateKey) {
            todayBestScore = 0;
            lastScoredDate = utcDateKey;
        }
        bestDailyScore = std::max(bestDailyScore, score);
        todayBestScore = std::max(todayBestScore, score);
    }
    // Whether a scored run of `utcDateKey` has been recorded.
    bool HasScoredToday(const std::string& utcDateKey) const { return lastScoredDate == utcDateKey; }

    void Visit(Engine::RecordVisitor& visitor) override {
        visitor.Field("lastScoredDate", lastScoredDate);
        visitor.Field("bestDailyScore", bestDailyScore);
        visitor.Field("todayBestScore", todayBestScore);
    }
};

} // namespace Quellhorn::Meta::Records
