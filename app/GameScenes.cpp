#include "app/GameBuild.h"
#include "engine/Scene.h"

namespace Quellhorn {

void PrepareGame(const Engine::EngineOptions&) {
    Engine::SceneManager::Register("Empty", [](Engine::Scene&) {});
}

} // namespace Quellhorn
