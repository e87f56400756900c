#pragma once

#include "core/services/ServiceLocator.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "run/shell/ProjectSettings.h"

#include <memory>
#include <string>

namespace Quellhorn::Engine {
class AudioSource;
}

namespace Quellhorn::Core::Audio {
struct SoundContainer;
}

namespace Quellhorn::Core::Currency {
class CurrenciesManager;
}

namespace Quellhorn::Core::Upgrades {
class UpgradesManager;
}

namespace Quellhorn::Core {

class StageSave;

// The persistent application shell: one component of the main menu scene that survives every
// scene change. It extends the locator of the four core services with the live shell's
// currencies, upgrades and scene names, holds the "Stage" save record and the music source now
// playing, and owns the two scene changes of the game, lobby to run and run to lobby, each a
// routine on the shell's own object that goes through the loading scene and reports its progress,
// with the music changes that go with them. Every static is cleared at each engine start. A second
// shell, made when the main menu scene is loaded again, removes itself and leaves the first one in
// charge.
class GameController : public Engine::Component, public ServiceLocator {
public:
    // The sound name of the lobby's music.
    static constexpr const char* MAIN_MENU_MUSIC_NAME = "Main Menu Music";
    // Seconds of game time between the first start and the lobby's music.
    static constexpr float MENU_MUSIC_DELAY = 0.2f;
    // Seconds of game time of each half of a music cross-fade.
    static constexpr float MUSIC_FADE_DURATION = 0.3f;
    // The load progress at which a held scene activation is allowed.
    static constexpr float ACTIVATION_PROGRESS = 0.9f;
    // The highest progress a scene load reports before it is done.
    static constexpr float LOAD_PROGRESS_LIMIT = 0.95f;

    // Design-time: the currencies manager of the main menu scene.
    Engine::Ref<Currency::CurrenciesManager> currenciesManager;
    // Design-time: the upgrades manager of the main menu scene.
    Engine::Ref<Upgrades::UpgradesManager> upgradesManager;
    // Design-time: the scene names to use; null uses the default names.
    std::shared_ptr<const Core::ProjectSettings> projectSettings;

    // The currencies manager of the live shell, or null.
    static Currency::CurrenciesManager* CurrenciesManager();
    // The upgrades manager of the live shell, or null.
    static Upgrades::UpgradesManager* UpgradesManager();
    // The scene names of the live shell, or null.
    static const Core::ProjectSettings* ProjectSettings();
    // The source of the music now playing, or null (also once that source is destroyed).
    static Engine::AudioSource* Music();
    // Sets the source of the music now playing, or none with null.
    static void SetMusic(Engine::AudioSource* source);
    // True from the engine start until the main menu scene is loaded a second time.
    static bool FirstTimeLoaded();
    // Overrides the flag until the next engine start or shell creation.
    static void SetFirstTimeLoaded(bool value);

    // Changes from the current scene to the run scene: erases the run amounts of every currency
    // for a fresh run, starts the change and saves on the calling thread.
    static void LoadStage();
    // Changes from the run scene back to the lobby: banks the run amounts of every currency,
    // starts the change when a shell lives and saves on the calling thread. Without a shell the
    // live currencies manager banks the amounts.
    static void LoadMainMenu();
    // Fades the music now playing out and the sound named `musicName` in, each over 0.3 s.
    static void ChangeMusic(const std::string& musicName);
    // The same fade to `music`, played as music at volume 1 and pitch 1.
    static void ChangeMusic(Audio::SoundContainer& music);
    // True when the build has a scene named `sceneName`.
    static bool SceneExistsInBuildSettings(const std::string& sceneName);
    // The same test as SceneExistsInBuildSettings.
    static bool SceneExists(const std::string& sceneName) { return SceneExistsInBuildSettings(sceneName); }
    // The scene name to use for the loading screen; empty, with a warning, when the build has none.
    static std::string GetLoadingScreenSceneName();
    // The scene name to use for the lobby; empty, with an error, when the build has none.
    static std::string GetMainMenuSceneName();
    // The scene name to use for the run; empty, with an error, when the build has none.
    static std::string GetGameSceneName();

    // Becomes the shell (initialising the currencies and keeping its object across scene loads)
    // or, when a shell lives, removes itself and marks the menu as loaded before.
    void OnCreate() override;
    // Fetches and initialises the "Stage" record and starts the lobby's music 0.2 s later.
    void OnStart() override;

private:
    // The stage loading routine: the loading scene, the lobby unloaded, the run scene alone.
    Engine::Routine StageLoadingRoutine();
    // The menu loading routine: the loading scene, the run scene unloaded, the lobby alone.
    Engine::Routine MenuLoadingRoutine();
    // Loads `sceneName` with activation held, reporting the progress as it creeps toward 0.95.
    Engine::Routine LoadAsyncScene(std::string sceneName, Engine::LoadSceneMode mode, std::string status);
    // Unloads `sceneName` and waits until it is gone.
    Engine::Routine UnloadAsyncScene(std::string sceneName);
    // Plays the lobby's music after the start delay.
    Engine::Routine PlayMenuMusic();
    // Fades the music now playing out over 0.3 s and stops it.
    static void FadeOutMusic();
    // Makes `next` the music now playing and fades it in over 0.3 s to the volume it started at.
    static void FadeInMusic(Engine::AudioSource* next);
};

} // namespace Quellhorn::Core
