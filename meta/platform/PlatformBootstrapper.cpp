/*
 * Sets up the meta layer around one object that outlives scene loads. A hook after the first scene
 * makes it when a lobby is present; its creation then makes the missing managers, binds analytics,
 * runs the consent step that leads to the leaderboard service, and attaches the lobby's extra
 * parts. Its start binds the saves. From then on each loaded scene gets the lobby parts again,
 * since those live on the scene's own objects.
 */
#include "meta/platform/PlatformBootstrapper.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/StartupHooks.h"
#include "meta/lobby/LobbyWindowBehavior.h"
#include "meta/lobby/QHLobbyModePanel.h"
#include "meta/platform/AnalyticsEvents.h"
#include "meta/platform/ConsentController.h"
#include "meta/platform/MockAnalyticsService.h"
#include "meta/platform/MockPlayGamesService.h"
#include "meta/platform/PlatformServices.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"
#include "meta/windows/LocalPersonalBestBehavior.h"
#include "meta/windows/TutorialOverlayBehavior.h"

namespace Quellhorn::Meta::Platform {

namespace {

Engine::Ref<PlatformBootstrapper> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};
// Only a first scene that is the game's main menu starts the meta layer: a test scene or a tool
// that starts the engine on something else gets no managers it did not ask for.
Engine::StartupHook makeBootstrapper{Engine::StartupPhase::AfterFirstScene, [] {
                                         if (Engine::FindObjectOfType<Lobby::LobbyWindowBehavior>(true))
                                             PlatformBootstrapper::EnsureExists();
                                     }};

} // namespace

PlatformBootstrapper* PlatformBootstrapper::Instance() {
    return instance.Get();
}

void PlatformBootstrapper::EnsureExists() {
    // The search also finds a bootstrapper that exists but has not yet set `instance` in its
    // creation.
    if (instance || Engine::FindObjectOfType<PlatformBootstrapper>(true))
        return;
    Engine::GameObject::Create(ObjectName).AddComponent<PlatformBootstrapper>();
}

void PlatformBootstrapper::RefreshSaveBindings() {
    if (PlatformBootstrapper* bootstrapper = instance.Get())
        bootstrapper->BindSaves();
}

void PlatformBootstrapper::OnCreate() {
    // A duplicate leaves before it subscribes or makes anything. Its `listening` stays false and
    // `instance` is not its own, so its destroy leaves the first one's state alone.
    if (instance && instance.Get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
    // Removing before adding keeps the handler registered once, even if creation runs again on the
    // same object.
    if (listening)
        Engine::SceneManager::sceneLoaded().Remove(this, &PlatformBootstrapper::OnSceneLoaded);
    Engine::SceneManager::sceneLoaded().Add(this, &PlatformBootstrapper::OnSceneLoaded);
    listening = true;

    // Made here rather than at the start, because `BindSaves` needs the session manager and does
    // nothing without one. A manager that already exists is kept.
    if (!Session::GameSessionManager::Instance()) {
        Engine::GameObject& manager = Engine::GameObject::Create("Game Session Manager");
        manager.AddComponent<Session::GameSessionManager>();
        Engine::KeepAcrossSceneLoads(manager);
    }
    if (!Relics::RelicsManager::Instance()) {
        Engine::GameObject& manager = Engine::GameObject::Create("Relics Manager");
        manager.AddComponent<Relics::RelicsManager>();
        Engine::KeepAcrossSceneLoads(manager);
    }
    AnalyticsEvents::Bind(std::make_shared<MockAnalyticsService>());
    AnalyticsEvents::Initialize();
    // The step's message is only for the log: the game goes on with or without consent.
    ConsentController::GatherConsent([](std::optional<std::string> message) {
        if (message)
            Engine::Log::Info("The consent step ended with: {}", *message);
        // Runs inside the callback so that the leaderboards wait for the consent step, and outside
        // the `if` so that an error does not hold them back. With the desktop service this happens
        // before `GatherConsent` returns; a slower service may bring it after the lobby parts are
        // attached.
        PlatformServices::Initialize(std::make_shared<MockPlayGamesService>());
    });
    // The first scene is already loaded when the startup hook makes this object, so its lobby is
    // served here and not by the scene event.
    AttachLobbyParts();
}

void PlatformBootstrapper::OnStart() {
    // Only the registered bootstrapper binds, so a duplicate awaiting destruction does not bind a
    // second time.
    if (instance.Get() == this)
        BindSaves();
}

void PlatformBootstrapper::OnDestroy() {
    // The event would otherwise keep a handler to a destroyed object.
    if (listening)
        Engine::SceneManager::sceneLoaded().Remove(this, &PlatformBootstrapper::OnSceneLoaded);
    listening = false;
    if (instance.Get() == this)
        instance.Reset();
}

void PlatformBootstrapper::BindSaves() {
    if (Session::GameSessionManager* session = Session::GameSessionManager::Instance())
        session->BindSavesFromService();
}

void PlatformBootstrapper::OnSceneLoaded(Engine::Scene&, Engine::LoadSceneMode) {
    AttachLobbyParts();
}

// Runs at creation and after each scene load, so both parts are checked for first and a lobby that
// is still there does not get them twice. The panel is looked for among all objects, the personal
// best only on the lobby's own.
void PlatformBootstrapper::AttachLobbyParts() {
    Lobby::LobbyWindowBehavior* lobby = Engine::FindObjectOfType<Lobby::LobbyWindowBehavior>(true);
    if (lobby && !Engine::FindObjectOfType<Lobby::QHLobbyModePanel>(true))
        lobby->gameObject().AddComponent<Lobby::QHLobbyModePanel>();
    if (lobby && !lobby->gameObject().GetComponent<Windows::LocalPersonalBestBehavior>())
        lobby->gameObject().AddComponent<Windows::LocalPersonalBestBehavior>();
    // Does not depend on the lobby: a tutorial overlay is asked on every pass, and whether it
    // shows is left to `TryShowFirstRun`.
    if (Windows::TutorialOverlayBehavior* tutorial =
            Engine::FindObjectOfType<Windows::TutorialOverlayBehavior>(true))
        tutorial->TryShowFirstRun();
}

} // namespace Quellhorn::Meta::Platform
