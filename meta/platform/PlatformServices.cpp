/*
 * Keeps one process-wide leaderboard service and forwards scores to it, each under the id of its
 * own board. Scores posted before Initialize are dropped rather than queued, so binding has to
 * come first. After that the pointer is never null, because a null argument is replaced by a mock.
 */
#include "meta/platform/PlatformServices.h"

#include "engine/StartupHooks.h"
#include "meta/platform/GPGSIds.h"
#include "meta/platform/MockPlayGamesService.h"

namespace Quellhorn::Meta::Platform {

namespace {

std::shared_ptr<IPlayGamesService> playGames;
bool ready = false;

// Both variables are reset together, so IsReady does not stay true once the service is gone.
Engine::StartupHook clearServices{Engine::StartupPhase::ProcessStart, [] {
                                      playGames.reset();
                                      ready = false;
                                  }};

void Submit(const char* leaderboardId, int32_t value) {
    if (playGames)
        playGames->SubmitScore(leaderboardId, static_cast<int64_t>(value), nullptr);
}

} // namespace

IPlayGamesService* PlatformServices::PlayGames() {
    return playGames.get();
}

bool PlatformServices::IsReady() {
    return ready;
}

void PlatformServices::Initialize(std::shared_ptr<IPlayGamesService> playGamesService) {
    // A second call replaces the service bound before it.
    playGames = playGamesService ? std::move(playGamesService) : std::make_shared<MockPlayGamesService>();
    ready = true;
}

void PlatformServices::SubmitDailyScore(int32_t score) {
    Submit(GPGSIds::LeaderboardDailyChallenge, score);
}

void PlatformServices::SubmitEndlessScore(int32_t loops) {
    Submit(GPGSIds::LeaderboardEndlessWaves, loops);
}

void PlatformServices::SubmitLifetimeKills(int32_t totalKills) {
    Submit(GPGSIds::LeaderboardLifetimeKills, totalKills);
}

} // namespace Quellhorn::Meta::Platform
