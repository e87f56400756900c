#include "run/stage/StageController.h"

#include "engine/StartupHooks.h"

#include <optional>

namespace Quellhorn::Core {

namespace {

std::optional<StageData> stagePlayed;

Engine::StartupHook clearStage{Engine::StartupPhase::ProcessStart, [] { stagePlayed.reset(); }};

} // namespace

const StageData* StageController::Stage() {
    return stagePlayed ? &*stagePlayed : nullptr;
}

void StageController::SetStage(const StageData* stage) {
    if (stage)
        stagePlayed = *stage;
    else
        stagePlayed.reset();
}

} // namespace Quellhorn::Core
