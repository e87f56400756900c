#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "meta/lobby/IMainMenuWindow.h"

#include <functional>
#include <memory>

namespace Quellhorn::Engine {
class Button;
struct InputActionContext;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {
class ToggleBehavior;
}

namespace Quellhorn::Meta::Windows {

class LegalTextWindowBehavior;

// The lobby's settings window: the sound, music and vibration switches, which act at once and are
// kept by their services, and the links to the two legal texts. The exit button stays hidden on
// this platform. While open, the "Back" action clicks its back button.
class SettingsWindowBehavior : public Engine::Component, public Lobby::IMainMenuWindow {
public:
    // Design-time parts; the legal links and their window may be absent.
    Engine::Ref<Core::UI::ToggleBehavior> soundToggle;
    Engine::Ref<Core::UI::ToggleBehavior> musicToggle;
    Engine::Ref<Core::UI::ToggleBehavior> vibrationToggle;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::Button> exitButton;
    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::Button> termsButton;
    Engine::Ref<LegalTextWindowBehavior> legalTextWindow;

    // Connects the back button, the legal links and the legal window's own back; hides exit.
    void Init(std::function<void()> onBackButtonClicked) override;
    // Shows the window; the sound switch is selected and "Back" connected next frame.
    void Open() override;
    // Hides the window and drops its input subscriptions.
    void Close() override;
    // Quits the game.
    void OnExitButtonClicked();

    // Sets the switches from the services a frame after start, then follows them.
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnBackInputClicked(const Engine::InputActionContext& context);
    void OnInputChanged(Core::Input::InputType previous, Core::Input::InputType current);
    void SelectSoundSwitchNextFrame(bool connectBack);
    void ListenToBack(bool listen);
    void ListenToInput(bool listen);

    std::shared_ptr<Core::Easing::IEasingCoroutine> nextFrame;
    std::shared_ptr<Core::Easing::IEasingCoroutine> startSync;
    bool listeningToBack = false;
    bool listeningToInput = false;
};

} // namespace Quellhorn::Meta::Windows
