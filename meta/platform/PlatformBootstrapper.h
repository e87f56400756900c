#pragma once

#include "engine/Component.h"

namespace Quellhorn::Engine {
class Scene;
enum class LoadSceneMode;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Platform {

// Starts the meta layer once per process, after the main menu has loaded: the run-session and
// relic managers, the analytics sink, the consent step (whose end binds the leaderboards), and
// the meta records bound into the session manager. On every scene load it gives the lobby its
// mode panel and personal-best widget and offers the first-run tutorial. One bootstrapper lives
// for the process, kept across scene loads; a later one destroys its object.
class PlatformBootstrapper : public Engine::Component {
public:
    // After the default order, before the mode panel builds its buttons.
    static constexpr int ExecutionOrder = 50;
    static constexpr const char* ObjectName = "Quellhorn Bootstrapper";

    // The live bootstrapper, or null.
    static PlatformBootstrapper* Instance();
    // Makes the bootstrapper when the loaded scenes hold none.
    static void EnsureExists();
    // Binds the meta records into the session manager again, when the bootstrapper exists.
    static void RefreshSaveBindings();

    void OnCreate() override;
    // Binds the meta records into the session manager.
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    // The mode panel, the personal-best widget and the tutorial, for the lobby now loaded.
    void AttachLobbyParts();
    void BindSaves();

    bool listening = false;
};

} // namespace Quellhorn::Meta::Platform
