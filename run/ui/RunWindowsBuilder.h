#pragma once

namespace Quellhorn::Core::UI {

class PauseKeyBehavior;
class PauseWindowBehavior;
class StageCompleteScreen;
class StageFailedScreen;

// The run scene's three windows that stop the game, as the builder made them; every pointer is
// set and lives as long as the run scene.
struct RunWindows {
    PauseWindowBehavior* pauseWindow = nullptr;
    PauseKeyBehavior* pauseKey = nullptr;
    StageCompleteScreen* stageCompleteScreen = nullptr;
    StageFailedScreen* stageFailedScreen = nullptr;
};

// Builds, in the scene being built, a screen canvas above the run's own screens holding the pause
// window, the stage-complete and the stage-failed screen (each inactive until shown) and the
// pause key, and wires their buttons, switches and labels.
RunWindows BuildRunWindows();

} // namespace Quellhorn::Core::UI
