#pragma once

namespace Quellhorn::Meta::Platform {

// The ids of the leaderboards and achievements the game posts to. No part of the game unlocks an
// achievement yet; the two achievement ids are only declared.
struct GPGSIds {
    static constexpr const char* LeaderboardDailyChallenge = "qh_daily_challenge";
    static constexpr const char* LeaderboardEndlessWaves = "qh_endless_waves";
    static constexpr const char* LeaderboardLifetimeKills = "qh_lifetime_kills";
    static constexpr const char* AchievementFirstCombo = "qh_first_combo";
    static constexpr const char* AchievementDailyComplete = "qh_daily_complete";
};

} // namespace Quellhorn::Meta::Platform
