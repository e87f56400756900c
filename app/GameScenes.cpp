/*
 * Settles the data folder, then registers the scenes.
 */
#include "scenes/GameScenes.h"

#include "app/GameBuild.h"
#include "engine/Storage.h"

namespace Quellhorn {

void PrepareGame(const Engine::EngineOptions& options) {
    if (!options.userDir.empty())
        Engine::Storage::SetDataFolder(options.userDir);
    // Follows the override, so the folder cleaned is the chosen one.
    Engine::Storage::RemoveStaleTemporaries(Engine::Storage::DataFolder());
    Core::RegisterGameScenes();
}

} // namespace Quellhorn
