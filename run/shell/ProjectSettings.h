#pragma once

#include "engine/Json.h"

#include <string>

namespace Quellhorn::Core {

// The design record that names the game's three scenes, read from data/project_settings.json. The
// shell uses a name only when the build has a scene of that name and falls back to the default
// otherwise.
struct ProjectSettings {
    // The file of the shipped settings, relative to the data folder.
    static constexpr const char* DATA_PATH = "project_settings.json";

    // The lobby scene, which also holds the persistent services.
    std::string mainMenuSceneName = "Main Menu";
    // The run scene.
    std::string gameSceneName = "Game";
    // The scene shown during every scene change.
    std::string loadingSceneName = "Loading Screen";

    // The shipped settings; a broken file is logged and keeps the defaults of what could not be read.
    static ProjectSettings Load();

    const std::string& MainMenuSceneName() const { return mainMenuSceneName; }
    const std::string& GameSceneName() const { return gameSceneName; }
    const std::string& LoadingSceneName() const { return loadingSceneName; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("mainMenuSceneName", mainMenuSceneName);
        visitor.Field("gameSceneName", gameSceneName);
        visitor.Field("loadingSceneName", loadingSceneName);
    }
};

} // namespace Quellhorn::Core
