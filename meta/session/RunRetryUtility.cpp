/*
 * Starts the current run over by rewriting the stage record, configuring the session again and
 * then loading the stage. The load comes last so that the new scene starts from the reset state.
 */
#include "meta/session/RunRetryUtility.h"

#include "core/save/ISaveManager.h"
#include "engine/Time.h"
#include "meta/records/DailyChallengeSave.h"
#include "meta/session/GameSessionManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"

namespace Quellhorn::Meta::Session {

void RunRetryUtility::RetryCurrentRun() {
    // Done before the service check, so time runs again even when the retry stops there.
    Engine::Time::SetTimeScale(1);
    Core::Save::ISaveManager* saves = Core::GameController::SaveManager();
    if (!saves)
        return;
    if (std::shared_ptr<Core::StageSave> stage = saves->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME)) {
        stage->isPlaying = true;
        stage->resetAbilities = true;
        stage->time = 0;
        stage->enemiesKilled = 0;
        stage->xpLevel = 0;
        stage->xp = 0;
    }
    if (GameSessionManager* session = GameSessionManager::Instance()) {
        switch (session->GetRunMode()) {
        case RunMode::Endless:
            session->ConfigureEndless(session->Difficulty());
            break;
        case RunMode::DailyChallenge: {
            // Today's score, once recorded, is spent: a retry after it plays unscored.
            const Records::DailyChallengeSave* daily = session->DailyChallenge();
            const bool spent = daily && daily->HasScoredToday(GameSessionManager::GetUtcDateKey());
            // The flag is read before configuring overwrites it. A run that was unscored stays
            // unscored through every further retry.
            session->ConfigureDailyChallenge(session->IsDailyScoredRun() && !spent);
            break;
        }
        // Also takes mode values outside the enumeration, which restart as a campaign.
        default:
            session->ConfigureCampaign(session->Difficulty());
            break;
        }
    }
    Core::GameController::LoadStage();
}

} // namespace Quellhorn::Meta::Session
