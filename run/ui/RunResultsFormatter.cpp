/*
 * Puts together the text of a run's result from the game session and the stage record.
 * `BuildSummary` first gathers its sources and gives up with an empty string if the save service,
 * session or stage record is missing. It then joins the lines common to all modes, using
 * `FormatTime` for the clock, and adds one more for a scored daily run or an endless one.
 */
#include "run/ui/RunResultsFormatter.h"

#include "core/save/ISaveManager.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/GameSessionManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"

#include <cmath>
#include <cstdio>

namespace Quellhorn::Core::UI {

std::string RunResultsFormatter::FormatTime(float seconds) {
    // Not-a-number and negative times both read as no time at all.
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    // The width of two is a minimum: 125.9 s is floored to 125 and reads 02:05, while 6000 s reads
    // 100:00.
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string RunResultsFormatter::BuildSummary(bool victory) {
    using namespace Meta::Session;
    Save::ISaveManager* saves = GameController::SaveManager();
    const GameSessionManager* session = GameSessionManager::Instance();
    if (!saves || !session)
        return {};
    std::shared_ptr<StageSave> stage = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    if (!stage)
        return {};
    const Meta::Records::RunSessionSave* run = session->RunSession();
    // A session without a run record still gets its summary, with zero combos.
    const int32_t combos = run ? run->ComboBurstCount() : 0;
    std::string text = RunModeName(session->GetRunMode()) + " \xC2\xB7 " +
                       DifficultyTierExtensions::DisplayLabel(session->Difficulty()) +
                       "\nKills: " + std::to_string(stage->enemiesKilled) + "  Time: " + FormatTime(stage->time) +
                       "\nCombos: " + std::to_string(combos);
    if (session->GetRunMode() == RunMode::DailyChallenge && session->IsDailyScoredRun())
        text += "\nScore: " + std::to_string(session->CalculateDailyScore(stage->enemiesKilled, stage->time, combos));
    // With a loop count of 2, a victory reads "Loops cleared: 3" and a defeat "Best loop: 2".
    if (session->GetRunMode() == RunMode::Endless)
        text += victory ? "\nLoops cleared: " + std::to_string(session->EndlessLoopCount() + 1)
                        : "\nBest loop: " + std::to_string(session->EndlessLoopCount());
    return text;
}

} // namespace Quellhorn::Core::UI
