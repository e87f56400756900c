/*
 * Pays the talent points for a boss kill according to the session's tier and reports the same
 * amount to analytics.
 */
#include "meta/session/TalentPointUtility.h"

#include "meta/platform/AnalyticsEvents.h"
#include "meta/records/TalentTreeSave.h"
#include "meta/session/GameSessionManager.h"

namespace Quellhorn::Meta::Session {

int32_t TalentPointUtility::AwardBossKillPoints() {
    GameSessionManager* session = GameSessionManager::Instance();
    Records::TalentTreeSave* talents = session ? session->TalentTree() : nullptr;
    // Without a session or talent record nothing is paid or logged, and the caller gets 0.
    if (!talents)
        return 0;
    const int32_t points = DifficultyTierExtensions::TalentPointsPerBossKill(session->Difficulty());
    talents->AddPoints(points);
    Platform::AnalyticsEvents::LogBossKilled(points);
    return points;
}

} // namespace Quellhorn::Meta::Session
