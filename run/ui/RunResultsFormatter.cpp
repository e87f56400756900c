#include "run/ui/RunResultsFormatter.h"

#include "core/save/ISaveManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"

#include <cmath>
#include <cstdio>

namespace Quellhorn::Core::UI {

std::string RunResultsFormatter::FormatTime(float seconds) {
    // Not-a-number and negative times both read as no time at all.
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string RunResultsFormatter::BuildSummary(bool) {
    Save::ISaveManager* saves = GameController::SaveManager();
    if (!saves)
        return {};
    std::shared_ptr<StageSave> stage = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    if (!stage)
        return {};
    // The mode, difficulty, combo, score and loop lines belong to the run session, which this
    // game does not have yet; the summary is the record's own numbers.
    return "Kills: " + std::to_string(stage->enemiesKilled) + "  Time: " + FormatTime(stage->time);
}

} // namespace Quellhorn::Core::UI
