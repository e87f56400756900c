#pragma once

#include "engine/Component.h"
#include "meta/session/DifficultyTier.h"
#include "meta/session/RunMode.h"
#include "meta/session/RunModifierUtility.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Meta::Records {
class RunSessionSave;
class LifetimeStatsSave;
class DailyChallengeSave;
class CodexSave;
class TalentTreeSave;
} // namespace Quellhorn::Meta::Records

namespace Quellhorn::Meta::Session {

// The run's context between scenes: the mode played, its tier, the endless loops passed, the daily
// seed and its three modifiers, and whether the daily attempt is scored. It turns that context
// into the factors a run reads (enemy health and damage, rewards, gold, passive slots, starting
// rerolls), scores daily runs, and copies the context into the run-session record so that an
// interrupted run comes back as it was. One instance lives for the process, kept across scene
// loads; a second one destroys its object. Its mode fields keep the last run configured or
// restored; only the record's copy is cleared when a run ends.
class GameSessionManager : public Engine::Component {
public:
    // The live manager, or null.
    static GameSessionManager* Instance();

    RunMode GetRunMode() const { return runMode; }
    DifficultyTier Difficulty() const { return difficulty; }
    int32_t EndlessLoopCount() const { return endlessLoopCount; }
    // Non-zero only in a daily run.
    int32_t DailySeed() const { return dailySeed; }
    bool IsDailyScoredRun() const { return isDailyScoredRun; }
    const std::vector<RunModifierDefinition>& ActiveModifiers() const { return activeModifiers; }

    // The meta records; null until bound.
    Records::RunSessionSave* RunSession() const { return runSession.get(); }
    Records::LifetimeStatsSave* LifetimeStats() const { return lifetimeStats.get(); }
    Records::DailyChallengeSave* DailyChallenge() const { return dailyChallenge.get(); }
    Records::CodexSave* Codex() const { return codex.get(); }
    Records::TalentTreeSave* TalentTree() const { return talentTree.get(); }

    // Keeps the five records as given (any may be null).
    void BindSaves(std::shared_ptr<Records::RunSessionSave> runSessionSave,
                   std::shared_ptr<Records::LifetimeStatsSave> lifetimeStatsSave,
                   std::shared_ptr<Records::DailyChallengeSave> dailyChallengeSave,
                   std::shared_ptr<Records::CodexSave> codexSave,
                   std::shared_ptr<Records::TalentTreeSave> talentTreeSave);
    // Fetches the five records from the save service and binds them; nothing without a service.
    void BindSavesFromService();

    // Prepare a new run of each mode: context, modifiers, a reset run record with its starting
    // rerolls, and the context captured into it. A daily run plays at Normal with today's seed.
    void ConfigureCampaign(DifficultyTier tier);
    void ConfigureDailyChallenge(bool scoredAttempt);
    void ConfigureEndless(DifficultyTier tier);
    // One more endless loop: the lifetime best follows, and the context is captured.
    void IncrementEndlessLoop();
    // Copies the context into the run record.
    void CaptureSessionToSave();
    // Takes the context back from the run record for a continued run; false, changing nothing,
    // when the record holds none.
    bool TryRestoreSessionFromSave();
    // Marks the record's context gone; the manager's own fields stay.
    void ClearSessionContext();

    // The run's factors on enemy health and damage: the tier's, the endless factor in endless
    // runs, and every active modifier's.
    float GetEnemyHpMultiplier() const;
    float GetEnemyDamageMultiplier() const;
    // The factor of the daily score: the tier's, the gold talent's and the modifiers'.
    float GetRewardMultiplier() const;
    // 1.1 with the gold talent, else 1.
    float GetTalentGoldMultiplier() const;
    // Extra passive slots from the talent, the modifiers and the relics held.
    int32_t GetPassiveSlotBonus() const;
    // The starting rerolls of a new run: 1, 2 with the reroll talent, plus the relics held that
    // grant one.
    int32_t GetBonusRerolls() const;
    // The daily score of a run; halves round to the even neighbour.
    int32_t CalculateDailyScore(int32_t kills, float survivalTime, int32_t comboBursts) const;
    // The endless factor after `loops` loops: 0.15 a loop up to 20 loops, 0.0075 a loop after.
    static float EndlessFactor(int32_t loops);
    // Today's UTC date as "yyyyMMdd".
    static std::string GetUtcDateKey();

    // Becomes the one manager, or destroys its object when another exists.
    void OnCreate() override;
    // Binds the records from the save service when nothing bound them yet.
    void OnStart() override;
    // Gives up the instance role.
    void OnDestroy() override;

private:
    void Configure(RunMode mode, DifficultyTier tier, int32_t seed, bool scored);
    bool Unlocked(const char* node) const;

    RunMode runMode = RunMode::Campaign;
    DifficultyTier difficulty = DifficultyTier::Normal;
    int32_t endlessLoopCount = 0;
    int32_t dailySeed = 0;
    bool isDailyScoredRun = false;
    std::shared_ptr<Records::RunSessionSave> runSession;
    std::shared_ptr<Records::LifetimeStatsSave> lifetimeStats;
    std::shared_ptr<Records::DailyChallengeSave> dailyChallenge;
    std::shared_ptr<Records::CodexSave> codex;
    std::shared_ptr<Records::TalentTreeSave> talentTree;
    std::vector<RunModifierDefinition> activeModifiers;
};

} // namespace Quellhorn::Meta::Session
