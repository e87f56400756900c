/*
 * Derives a day's modifiers from its date: the date text becomes a seed, the seed starts one
 * generator, and that generator shuffles the two pools the picks come from. The order of the
 * definitions, the pools and the draws is therefore part of the result; changing any of it changes
 * the modifiers of existing seeds.
 */
#include "meta/session/RunModifierUtility.h"

#include "engine/Clock.h"

#include <charconv>
#include <utility>

namespace Quellhorn::Meta::Session {

// After the two texts come the enemy health, enemy damage and reward factors, then the slot bonus
// and the curse flag.
const RunModifierDefinition RunModifierUtility::BlessingXp{"bless_xp", "Swift Growth", 1, 1, 1.2f, 0, false};
const RunModifierDefinition RunModifierUtility::BlessingChests{"bless_chests", "Treasure Tide", 1, 1, 1.15f, 0,
                                                               false};
const RunModifierDefinition RunModifierUtility::CurseFragile{"curse_fragile", "Fragile Hero", 1, 1.2f, 1, 0, true};
const RunModifierDefinition RunModifierUtility::CurseHorde{"curse_horde", "Restless Horde", 1.15f, 1, 1, 0, true};
const RunModifierDefinition RunModifierUtility::BlessingSlots{"bless_slots", "Expanded Mind", 1, 1, 1, 1, false};

int32_t RunModifierUtility::DailySeedOf(const std::string& dateKey) {
    uint32_t key = 0;
    const char* end = dateKey.data() + dateKey.size();
    auto [stop, error] = std::from_chars(dateKey.data(), end, key);
    // The whole key must parse: an empty key, one with trailing characters such as "12a" and one
    // too large for 32 bits all give 0.
    if (error != std::errc{} || stop != end)
        return 0;
    // Unsigned, so the wrap-around is defined and the same everywhere.
    return static_cast<int32_t>(key * 31337u);
}

int32_t RunModifierUtility::GetUtcDailySeed() {
    return DailySeedOf(Engine::Clock::UtcDateString());
}

std::vector<RunModifierDefinition> RunModifierUtility::GetDailyModifiers(int32_t seed) {
    Engine::SeededRandom generator(seed);
    std::vector<RunModifierDefinition> blessings;
    std::vector<RunModifierDefinition> curses;
    for (const RunModifierDefinition* modifier : {&BlessingXp, &BlessingChests, &BlessingSlots, &CurseFragile, &CurseHorde})
        (modifier->IsCurse ? curses : blessings).push_back(*modifier);
    // Both shuffles share the generator, so swapping them would hand each pool different draws.
    Shuffle(blessings, generator);
    Shuffle(curses, generator);
    std::vector<RunModifierDefinition> result;
    result.reserve(3);
    for (size_t i = 0; i < blessings.size() && i < 2; ++i)
        result.push_back(blessings[i]);
    if (!curses.empty())
        result.push_back(curses.front());
    return result;
}

void RunModifierUtility::Shuffle(std::vector<RunModifierDefinition>& list, Engine::SeededRandom& generator) {
    auto n = static_cast<int32_t>(list.size());
    while (n >= 2) {
        // Drawn before n drops, so the last open place can keep its own element. Three entries
        // take two draws, two take one, and shorter lists none.
        const int32_t k = generator.Next(n);
        --n;
        std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
    }
}

} // namespace Quellhorn::Meta::Session
