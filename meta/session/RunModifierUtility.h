#pragma once

#include "engine/Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Meta::Session {

// One daily modifier: a blessing or a curse that changes some run factors for a whole daily run.
// Every factor it does not change is 1, and its slot bonus 0.
struct RunModifierDefinition {
    std::string Id;
    std::string DisplayName;
    float EnemyHpMultiplier = 1;
    float EnemyDamageMultiplier = 1;
    float RewardMultiplier = 1;
    int32_t PassiveSlotBonus = 0;
    bool IsCurse = false;
};

// The five daily modifiers and how a UTC day picks three of them: the day's seed shuffles the
// blessings and then the curses with one generator, and the day plays the first two blessings
// and the first curse. Everything here is a pure function of the seed, so every device and every
// restore of a run of that day gets the same three in the same order.
struct RunModifierUtility {
    static const RunModifierDefinition BlessingXp;
    static const RunModifierDefinition BlessingChests;
    static const RunModifierDefinition CurseFragile;
    static const RunModifierDefinition CurseHorde;
    static const RunModifierDefinition BlessingSlots;

    // The seed of the UTC day "yyyyMMdd" `dateKey`: its number × 31337, wrapping as unsigned 32
    // bits; a key that is not a number gives 0.
    static int32_t DailySeedOf(const std::string& dateKey);
    // Today's seed.
    static int32_t GetUtcDailySeed();
    // The three modifiers of the day with `seed`: two blessings, then a curse.
    static std::vector<RunModifierDefinition> GetDailyModifiers(int32_t seed);
    // Shuffles `list` in place with draws from `generator`, from the back.
    static void Shuffle(std::vector<RunModifierDefinition>& list, Engine::SeededRandom& generator);
};

} // namespace Quellhorn::Meta::Session
