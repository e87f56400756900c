#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace Quellhorn::Engine {
struct InputActionContext;
}

namespace Quellhorn::Core {
class GameScreenBehavior;
class StageSave;
} // namespace Quellhorn::Core

namespace Quellhorn::Core::UI {

class PauseWindowBehavior;

// The run's pause key: while the run plays, the input service's "Settings" action (escape, or a
// gamepad's start button) opens the pause window. The key is let go while the window is open and
// taken again when it has closed, so the press that closes the window cannot open it again; it
// does nothing while the run is not playing, as behind a result screen. It lives as long as the
// run scene and lets go of the action when destroyed.
class PauseKeyBehavior : public Engine::Component {
public:
    // Design-time: the window the key opens.
    Engine::Ref<PauseWindowBehavior> pauseWindow;
    // Design-time, may be empty: the in-run screen, which opens the window as its pause button
    // does (stick hidden, field dimmed); without it the key opens the window alone.
    Engine::Ref<GameScreenBehavior> gameScreen;

    // True while the key listens to "Settings".
    bool IsConnected() const { return connected; }
    // Takes the key, or lets go of it while another window holds the stopped game.
    void Connect(bool connect);

    // Fetches the "Stage" record, takes the key and listens for the window's closing.
    void OnStart() override;
    // Lets go of the key and of the window.
    void OnDestroy() override;

private:
    void OnSettingsAction(const Engine::InputActionContext& context);
    void OnWindowClosed();

    bool connected = false;
    std::shared_ptr<StageSave> stageSave;
};

} // namespace Quellhorn::Core::UI
