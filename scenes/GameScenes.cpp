/*
 * Hands the scene manager three builder functions by address, each paired with the name its scene
 * goes by.
 */
#include "scenes/GameScenes.h"

#include "engine/Scene.h"

namespace Quellhorn::Core {

void RegisterGameScenes() {
    Engine::SceneManager::Register("Main Menu", &BuildMainMenuScene);
    Engine::SceneManager::Register("Loading Screen", &BuildLoadingScreenScene);
    Engine::SceneManager::Register("Game", &BuildGameScene);
}

} // namespace Quellhorn::Core
