/*
 * Fills the main menu scene with one object per manager, then builds the lobby screen. Databases
 * and settings are loaded here and assigned just after their component is added. The game
 * controller is made early and is linked to the currencies and upgrades managers as each of those
 * comes into being. The lobby builder runs last, when all of these objects exist.
 */
#include "core/audio/AudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/easing/EasingManager.h"
#include "core/input/InputManager.h"
#include "core/pool/PoolsManager.h"
#include "core/save/SaveManager.h"
#include "core/upgrades/UpgradesManager.h"
#include "core/vibration/VibrationManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "meta/lobby/LobbyBuilder.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "run/shell/GameController.h"
#include "run/shell/ProjectSettings.h"
#include "scenes/GameScenes.h"

#include <memory>

namespace Quellhorn::Core {

void BuildMainMenuScene(Engine::Scene& scene) {
    auto& saveManager = scene.CreateObject("Save Manager").AddComponent<Save::SaveManager>();
    saveManager.saveType = Save::SaveType::SaveFile;
    saveManager.clearSave = false;
    saveManager.autoSaveEnabled = false;
    saveManager.autoSaveDelay = 30;

    auto& shell = scene.CreateObject("Game Controller").AddComponent<GameController>();
    // Shared as const, so code reading the settings through this pointer cannot change them, and
    // they live as long as some holder remains.
    shell.projectSettings = std::make_shared<const ProjectSettings>(ProjectSettings::Load());

    auto& currencies = scene.CreateObject("Currencies Manager").AddComponent<Currency::CurrenciesManager>();
    currencies.database = Currency::CurrenciesDatabase::Load();
    // The controller was created before this manager, so the link has to wait until here.
    shell.currenciesManager = &currencies;

    auto& audio = scene.CreateObject("Audio Manager").AddComponent<Audio::AudioManager>();
    audio.database = Audio::AudioDatabase::Load();

    scene.CreateObject("Vibration Manager").AddComponent<Vibration::VibrationManager>();
    scene.CreateObject("Input Manager").AddComponent<Input::InputManager>();

    auto& upgrades = scene.CreateObject("Upgrades Manager").AddComponent<Upgrades::UpgradesManager>();
    upgrades.database = Upgrades::UpgradesDatabase::Load();
    shell.upgradesManager = &upgrades;

    scene.CreateObject("Easing Manager").AddComponent<Easing::EasingManager>();
    // Unlike the run scene's pools manager, this one is given no list of pools at creation.
    scene.CreateObject("Pools Manager").AddComponent<Pool::PoolsManager>();
    scene.CreateObject("Game Session Manager").AddComponent<Meta::Session::GameSessionManager>();
    scene.CreateObject("Relics Manager").AddComponent<Meta::Relics::RelicsManager>();

    Meta::Lobby::BuildMainMenuScreen();
}

} // namespace Quellhorn::Core
