/*
 * Holds the context of the current run and turns it into the factors the run reads. A run starts
 * through one of the configure calls, which set the fields, reset the run record and capture the
 * new context into it; a continued run takes the same fields back from that record. The factor
 * methods compute afresh on each call from those fields, the talent record and the live relics
 * manager. The records are shared pointers that may be null, so each use checks them and carries
 * on without the missing one.
 */
#include "meta/session/GameSessionManager.h"

#include "core/services/ServiceLocator.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/StartupHooks.h"
#include "meta/records/CodexSave.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/records/LifetimeStatsSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/relics/RelicEffectType.h"
#include "meta/relics/RelicsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quellhorn::Meta::Session {

namespace {

Engine::Ref<GameSessionManager> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

} // namespace

GameSessionManager* GameSessionManager::Instance() {
    return instance.Get();
}

void GameSessionManager::OnCreate() {
    // A duplicate returns before taking the role. When its own OnDestroy runs, the comparison
    // there fails, so the first manager stays registered.
    if (instance && instance.Get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
}

void GameSessionManager::OnStart() {
    // The run record alone stands for "already bound": records given through BindSaves before the
    // start are kept, even if some of the others are null.
    if (instance.Get() == this && !runSession)
        BindSavesFromService();
}

void GameSessionManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

void GameSessionManager::BindSaves(std::shared_ptr<Records::RunSessionSave> runSessionSave,
                                   std::shared_ptr<Records::LifetimeStatsSave> lifetimeStatsSave,
                                   std::shared_ptr<Records::DailyChallengeSave> dailyChallengeSave,
                                   std::shared_ptr<Records::CodexSave> codexSave,
                                   std::shared_ptr<Records::TalentTreeSave> talentTreeSave) {
    runSession = std::move(runSessionSave);
    lifetimeStats = std::move(lifetimeStatsSave);
    dailyChallenge = std::move(dailyChallengeSave);
    codex = std::move(codexSave);
    talentTree = std::move(talentTreeSave);
}

void GameSessionManager::BindSavesFromService() {
    Core::Save::ISaveManager* saves = Core::ServiceLocator::SaveManager();
    if (!saves)
        return;
    BindSaves(saves->GetSave<Records::RunSessionSave>(Records::RunSessionSave::SAVE_NAME),
              saves->GetSave<Records::LifetimeStatsSave>(Records::LifetimeStatsSave::SAVE_NAME),
              saves->GetSave<Records::DailyChallengeSave>(Records::DailyChallengeSave::SAVE_NAME),
              saves->GetSave<Records::CodexSave>(Records::CodexSave::SAVE_NAME),
              saves->GetSave<Records::TalentTreeSave>(Records::TalentTreeSave::SAVE_NAME));
}

void GameSessionManager::ConfigureCampaign(DifficultyTier tier) {
    Configure(RunMode::Campaign, tier, 0, false);
}

void GameSessionManager::ConfigureDailyChallenge(bool scoredAttempt) {
    Configure(RunMode::DailyChallenge, DifficultyTier::Normal, RunModifierUtility::GetUtcDailySeed(), scoredAttempt);
}

void GameSessionManager::ConfigureEndless(DifficultyTier tier) {
    Configure(RunMode::Endless, tier, 0, false);
}

// The shared path of the three modes. Every context field is overwritten, so nothing of the
// previous run's loops, seed or modifiers carries over into the new one.
void GameSessionManager::Configure(RunMode mode, DifficultyTier tier, int32_t seed, bool scored) {
    runMode = mode;
    difficulty = tier;
    endlessLoopCount = 0;
    dailySeed = seed;
    isDailyScoredRun = scored;
    activeModifiers.clear();
    if (mode == RunMode::DailyChallenge)
        activeModifiers = RunModifierUtility::GetDailyModifiers(dailySeed);
    // The rerolls are counted before the reset, from the relics the last run left in the record.
    if (runSession)
        runSession->ResetForNewRun(GetBonusRerolls());
    // Captured after the reset, so the new context is the last thing put into the record.
    CaptureSessionToSave();
}

void GameSessionManager::IncrementEndlessLoop() {
    ++endlessLoopCount;
    // The count is raised first, so the best includes the loop just finished.
    if (lifetimeStats)
        lifetimeStats->UpdateEndlessLoopsBest(endlessLoopCount);
    CaptureSessionToSave();
}

void GameSessionManager::CaptureSessionToSave() {
    if (runSession)
        runSession->CaptureSessionContext(runMode, difficulty, endlessLoopCount, dailySeed, isDailyScoredRun);
}

bool GameSessionManager::TryRestoreSessionFromSave() {
    // Checked before any field is touched, which is what leaves the manager unchanged when it
    // returns false.
    if (!runSession || !runSession->HasSessionContext())
        return false;
    runMode = runSession->SavedRunMode();
    difficulty = runSession->SavedDifficulty();
    endlessLoopCount = runSession->SavedEndlessLoopCount();
    dailySeed = runSession->SavedDailySeed();
    isDailyScoredRun = runSession->SavedIsDailyScoredRun();
    activeModifiers.clear();
    // The modifiers are not read from the record but drawn again from the seed, which gives the
    // same three in the same order. A stored seed of 0 leaves the list empty.
    if (runMode == RunMode::DailyChallenge && dailySeed != 0)
        activeModifiers = RunModifierUtility::GetDailyModifiers(dailySeed);
    // The lobby selection follows the restored run, so both show the same tier.
    QHDifficultySelection::Set(difficulty);
    return true;
}

void GameSessionManager::ClearSessionContext() {
    if (runSession)
        runSession->ClearSessionContext();
}

float GameSessionManager::EndlessFactor(int32_t loops) {
    // Single precision in this order on every machine (the source is built without contraction).
    const float a = 0.15f * static_cast<float>(loops);
    // The first 3.0 of the bonus counts in full and the rest at a twentieth. After 10 loops a is
    // 1.5 and the factor 2.5; after 20 it is 4.0; after 30 a is 4.5, so 1 + 3 + 1.5 × 0.05 gives
    // 4.075.
    const float capped = std::min(a, 3.0f);
    const float beyond = std::max(a - 3.0f, 0.0f) * 0.05f;
    return 1.0f + capped + beyond;
}

float GameSessionManager::GetEnemyHpMultiplier() const {
    // All factors multiply: Hard in an endless run after 10 loops gives 1.35 × 2.5 = 3.375. The
    // modifier list is filled just for daily runs, so the loop below does nothing in the other
    // modes.
    float m = DifficultyTierExtensions::EnemyHpMultiplier(difficulty);
    if (runMode == RunMode::Endless)
        m *= EndlessFactor(endlessLoopCount);
    for (const RunModifierDefinition& modifier : activeModifiers)
        m *= modifier.EnemyHpMultiplier;
    return m;
}

float GameSessionManager::GetEnemyDamageMultiplier() const {
    float m = DifficultyTierExtensions::EnemyDamageMultiplier(difficulty);
    if (runMode == RunMode::Endless)
        m *= EndlessFactor(endlessLoopCount);
    for (const RunModifierDefinition& modifier : activeModifiers)
        m *= modifier.EnemyDamageMultiplier;
    return m;
}

float GameSessionManager::GetRewardMultiplier() const {
    // Endless loops do not enter here. Nightmare with the gold talent gives 1.5 × 1.1 = 1.65.
    float m = DifficultyTierExtensions::RewardMultiplier(difficulty) * GetTalentGoldMultiplier();
    for (const RunModifierDefinition& modifier : activeModifiers)
        m *= modifier.RewardMultiplier;
    return m;
}

bool GameSessionManager::Unlocked(const char* node) const {
    // Without a talent record every node counts as locked, so callers fall back to their base
    // value.
    return talentTree && talentTree->IsUnlocked(node);
}

float GameSessionManager::GetTalentGoldMultiplier() const {
    return Unlocked(Records::TalentTreeIds::GoldenInstinct) ? 1.1f : 1.0f;
}

int32_t GameSessionManager::GetPassiveSlotBonus() const {
    int32_t bonus = Unlocked(Records::TalentTreeIds::ExpandedMind) ? 1 : 0;
    // The sources add up without a cap: the talent, the slot blessing and one matching relic make
    // 3.
    for (const RunModifierDefinition& modifier : activeModifiers)
        bonus += modifier.PassiveSlotBonus;
    if (const Relics::RelicsManager* relics = Relics::RelicsManager::Instance())
        bonus += relics->CountEffect(Relics::RelicEffectType::ExtraPassiveSlot);
    return bonus;
}

int32_t GameSessionManager::GetBonusRerolls() const {
    // Relics are counted through the live manager, which reads the held ids from the run record.
    // That is why Configure must ask before it resets the record.
    int32_t rerolls = Unlocked(Records::TalentTreeIds::ExtraReroll) ? 2 : 1;
    if (const Relics::RelicsManager* relics = Relics::RelicsManager::Instance())
        rerolls += relics->CountEffect(Relics::RelicEffectType::BonusReroll);
    return rerolls;
}

int32_t GameSessionManager::CalculateDailyScore(int32_t kills, float survivalTime, int32_t comboBursts) const {
    // Summed wide and clamped: a damaged record's huge counts must not overflow into a negative score.
    constexpr int64_t LIMIT = std::numeric_limits<int32_t>::max();
    // Partial seconds are dropped, so 90.7 counts as 90. A negative or NaN time fails the
    // comparison and counts as 0, and the cap at 2e9 keeps even an infinite time within the range
    // of the cast.
    const int64_t seconds = survivalTime > 0 ? static_cast<int64_t>(std::min(std::floor(survivalTime), 2e9f)) : 0;
    // A kill is worth 10, a combo burst 25 and a second 1: 120 kills, 8 bursts and 300.9 seconds
    // make 1200 + 200 + 300 = 1700, and a reward factor of 1.2 turns that into 2040. The clamp
    // makes the narrowing to 32 bits on the next line lossless.
    const int64_t base = std::clamp<int64_t>(int64_t{kills} * 10 + int64_t{comboBursts} * 25 + seconds, -LIMIT, LIMIT);
    const float value = GetRewardMultiplier() * static_cast<float>(static_cast<int32_t>(base));
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float rounded = std::nearbyint(value);
    // NaN has no integer value to convert to, so it scores 0 before the range checks.
    if (std::isnan(rounded))
        return 0;
    // 2147483520 is the largest float below 2^31. Converting a float outside the range of int32_t
    // is undefined, so values from here up take the limit directly, and the check below does the
    // same for large negative ones.
    if (!(rounded < 2147483520.0f))
        return rounded < 0 ? -static_cast<int32_t>(LIMIT) : static_cast<int32_t>(LIMIT);
    if (rounded < -2147483520.0f)
        return -static_cast<int32_t>(LIMIT);
    return static_cast<int32_t>(rounded);
}

std::string GameSessionManager::GetUtcDateKey() {
    // The daily seed is made from this same clock text, so the key that marks a day as scored and
    // the seed of that day change together.
    return Engine::Clock::UtcDateString();
}

} // namespace Quellhorn::Meta::Session
