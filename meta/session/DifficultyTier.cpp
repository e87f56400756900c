/*
 * Looks up what a difficulty tier means in one fixed table and keeps the tier chosen in the lobby.
 * Each accessor goes through the same range-checked lookup, so a stored integer outside the table
 * yields neutral values instead of reading past its end. The selection is a single variable shared
 * by the whole process and is reset at process start.
 */
#include "meta/session/DifficultyTier.h"

#include "engine/StartupHooks.h"
#include "meta/session/RunMode.h"

namespace Quellhorn::Meta::Session {

namespace {

struct TierValues {
    const char* label;
    float enemyHp;
    float enemyDamage;
    float reward;
    int32_t talentPoints;
};

// The rows stand in the enumeration's order because the tier's integer is the index; moving a row
// would give saved runs another tier's factors.
constexpr TierValues TIERS[] = {
    {"Easy", 0.75f, 0.75f, 0.75f, 1},
    {"Normal", 1.0f, 1.0f, 1.0f, 2},
    {"Hard", 1.35f, 1.25f, 1.25f, 4},
    {"Nightmare", 1.75f, 1.5f, 1.5f, 7},
};

// The null label tells DisplayLabel to print the number instead, so tier 7 shows as "7".
constexpr TierValues NEUTRAL{nullptr, 1, 1, 1, 2};

// The bound 4 must grow with the table, or a new row would play as neutral.
const TierValues& Values(DifficultyTier tier) {
    const auto index = static_cast<int32_t>(tier);
    return index >= 0 && index < 4 ? TIERS[index] : NEUTRAL;
}

DifficultyTier selected = DifficultyTier::Normal;

Engine::StartupHook resetSelection{Engine::StartupPhase::ProcessStart, [] { selected = DifficultyTier::Normal; }};

} // namespace

std::string RunModeName(RunMode mode) {
    switch (mode) {
    case RunMode::Campaign:
        return "Campaign";
    case RunMode::DailyChallenge:
        return "DailyChallenge";
    case RunMode::Endless:
        return "Endless";
    }
    return std::to_string(static_cast<int32_t>(mode));
}

std::string DifficultyTierExtensions::DisplayLabel(DifficultyTier tier) {
    const TierValues& values = Values(tier);
    return values.label ? values.label : std::to_string(static_cast<int32_t>(tier));
}

float DifficultyTierExtensions::EnemyHpMultiplier(DifficultyTier tier) {
    return Values(tier).enemyHp;
}

float DifficultyTierExtensions::EnemyDamageMultiplier(DifficultyTier tier) {
    return Values(tier).enemyDamage;
}

float DifficultyTierExtensions::RewardMultiplier(DifficultyTier tier) {
    return Values(tier).reward;
}

int32_t DifficultyTierExtensions::TalentPointsPerBossKill(DifficultyTier tier) {
    return Values(tier).talentPoints;
}

DifficultyTier QHDifficultySelection::Selected() {
    return selected;
}

void QHDifficultySelection::SetSelected(DifficultyTier tier) {
    selected = tier;
}

void QHDifficultySelection::CycleNext() {
    const auto value = static_cast<int32_t>(selected);
    // A damaged value is pulled back too: -5 becomes -4 here, while 3 and 9 both go to Easy.
    selected = value >= 3 ? DifficultyTier::Easy : static_cast<DifficultyTier>(value + 1);
}

void QHDifficultySelection::CyclePrevious() {
    const auto value = static_cast<int32_t>(selected);
    selected = value <= 0 ? DifficultyTier::Nightmare : static_cast<DifficultyTier>(value - 1);
}

} // namespace Quellhorn::Meta::Session
