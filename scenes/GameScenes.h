#pragma once

namespace Quellhorn::Engine {
class Scene;
}

namespace Quellhorn::Core {

// The game's three scenes, registered with the build in this order: "Main Menu" (the first
// scene: the persistent services and the lobby), "Loading Screen" (shown during every
// scene change) and "Game" (one run).
void RegisterGameScenes();

// Builds the main menu scene: the persistent services in their creation order, the scene's
// routine host and pools, then the lobby's screen.
void BuildMainMenuScene(Engine::Scene& scene);
// Builds the loading scene: a canvas with the progress bar, the status and the percent label.
void BuildLoadingScreenScene(Engine::Scene& scene);
// Builds the run scene.
void BuildGameScene(Engine::Scene& scene);

} // namespace Quellhorn::Core
