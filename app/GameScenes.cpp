#include "app/GameBuild.h"
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Storage.h"

namespace Quellhorn {

void PrepareGame(const Engine::EngineOptions& options) {
    if (!options.userDir.empty())
        Engine::Storage::SetDataFolder(options.userDir);
    Engine::SceneManager::Register("Empty", [](Engine::Scene& scene) {
        // The save service wakes first in the first scene, before anything asks for a record.
        auto& saveManager = scene.CreateObject("Save Manager").AddComponent<Core::Save::SaveManager>();
        saveManager.saveType = Core::Save::SaveType::SaveFile;
        saveManager.clearSave = false;
        saveManager.autoSaveEnabled = false;
        saveManager.autoSaveDelay = 30;
    });
}

} // namespace Quellhorn
