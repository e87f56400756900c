/*
 * Saves the run in progress from two triggers, a real-time interval and the level-up event, which
 * both end in the same persist step. That step writes nothing unless a stage is being played.
 */
#include "meta/session/MidRunSaveController.h"

#include "core/save/ISaveManager.h"
#include "engine/Time.h"
#include "meta/session/GameSessionManager.h"
#include "run/experience/ExperienceManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"

namespace Quellhorn::Meta::Session {

void MidRunSaveController::OnStart() {
    experienceManager = Core::StageController::ExperienceManager();
    if (Core::ExperienceManager* experience = experienceManager.Get())
        experience->onXpLevelChanged.Add(this, &MidRunSaveController::OnLevelUp);
}

void MidRunSaveController::OnDestroy() {
    // The reference is resolved again because the experience manager may be gone before this
    // component.
    if (Core::ExperienceManager* experience = experienceManager.Get())
        experience->onXpLevelChanged.Remove(this, &MidRunSaveController::OnLevelUp);
}

void MidRunSaveController::OnUpdate() {
    timer += Engine::Time::unscaledDeltaTime();
    if (timer >= autoSaveIntervalSeconds) {
        // Reset to zero rather than reduced by the interval, so one very long frame causes one
        // save. Level-up saves leave the timer running.
        timer = 0;
        PersistRun();
    }
}

void MidRunSaveController::OnLevelUp(int) {
    PersistRun();
}

void MidRunSaveController::PersistRun() {
    Core::Save::ISaveManager* saves = Core::GameController::SaveManager();
    if (!saves)
        return;
    std::shared_ptr<Core::StageSave> stage = saves->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME);
    if (!stage || !stage->isPlaying)
        return;
    // Must come before the save, so that the same write carries the current context.
    if (GameSessionManager* session = GameSessionManager::Instance())
        session->CaptureSessionToSave();
    saves->Save(true);
}

} // namespace Quellhorn::Meta::Session
