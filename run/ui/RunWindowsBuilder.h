#pragma once

namespace Quellhorn::Engine {
class RectTransform;
struct Vector2;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {

class PauseKeyBehavior;
class PauseWindowBehavior;
class StageCompleteScreen;
class StageFailedScreen;
class ToggleBehavior;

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

// An on/off switch centred on `parent` at `offset`, named `text` under it in the panels' dark
// text: a button face with a lamp inside that is lit when on.
ToggleBehavior& MakeSwitch(const char* name, Engine::RectTransform& parent, Engine::Vector2 offset,
                           const char* text);

} // namespace Quellhorn::Core::UI
