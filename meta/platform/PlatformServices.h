#pragma once

#include "meta/platform/IPlayGamesService.h"

#include <cstdint>
#include <memory>

namespace Quellhorn::Meta::Platform {

// The front over the leaderboard service: the run controller posts its scores here. No service is
// bound until the consent step has finished; until then the posts are skipped.
class PlatformServices {
public:
    // The bound service, or null before `Initialize`.
    static IPlayGamesService* PlayGames();
    // False from process start until `Initialize`.
    static bool IsReady();
    // Binds `playGamesService` (a new do-nothing service when null) and marks the services ready.
    static void Initialize(std::shared_ptr<IPlayGamesService> playGamesService = nullptr);
    // Post to the daily, endless and lifetime-kills leaderboards; nothing without a service.
    static void SubmitDailyScore(int32_t score);
    static void SubmitEndlessScore(int32_t loops);
    static void SubmitLifetimeKills(int32_t totalKills);
};

} // namespace Quellhorn::Meta::Platform
