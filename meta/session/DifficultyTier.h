#pragma once

#include <cstdint>
#include <string>

namespace Quellhorn::Meta::Session {

// The four difficulty tiers; stored as integers. A stored value outside them plays as neutral.
enum class DifficultyTier : int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
    Nightmare = 3,
};

// What each tier means: its label and the factors it puts on enemies, on the daily score and on
// the talent points a boss awards. A value outside the four tiers is neutral (factors of 1, two
// points) and is labelled with its number.
struct DifficultyTierExtensions {
    static std::string DisplayLabel(DifficultyTier tier);
    static float EnemyHpMultiplier(DifficultyTier tier);
    static float EnemyDamageMultiplier(DifficultyTier tier);
    static float RewardMultiplier(DifficultyTier tier);
    static int32_t TalentPointsPerBossKill(DifficultyTier tier);
};

// The tier selected in the lobby for the next campaign or endless run. It lives only in the
// process: every start of the game begins at Normal.
struct QHDifficultySelection {
    static DifficultyTier Selected();
    static void SetSelected(DifficultyTier tier);
    static void Set(DifficultyTier tier) { SetSelected(tier); }
    // One tier up; Nightmare (or anything above) wraps to Easy.
    static void CycleNext();
    // One tier down; below Easy wraps to Nightmare.
    static void CyclePrevious();
};

} // namespace Quellhorn::Meta::Session
