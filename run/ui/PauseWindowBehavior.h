#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class Button;
class CanvasGroup;
struct InputActionContext;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {
class StageSave;
}

namespace Quellhorn::Core::Abilities::UI {
class AbilitiesIndicatorsListBehavior;
}

namespace Quellhorn::Core::UI {

class ToggleBehavior;

// The run's pause window: it stops the game while open, offers to continue or to abandon the run,
// and holds the sound, music and vibration switches. It fades in and out over 0.3 s of real time
// (the game's time stands still meanwhile) and keeps a control selected for keyboard and gamepad
// play; while it is open the input service's "Back" action continues the run, and the rows of
// owned abilities are shown beside it. The window is
// open from `Open` until its closing fade has ended; time restarts only then.
class PauseWindowBehavior : public Engine::Component {
public:
    // The length of the opening and the closing fade, in seconds of real time.
    static constexpr float FADE_DURATION = 0.3f;

    // Design-time: the group whose opacity fades the window.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Design-time: continue the run, and abandon it for the main menu.
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<Engine::Button> exitButton;
    // Design-time: the sound, music and vibration switches.
    Engine::Ref<ToggleBehavior> soundToggle;
    Engine::Ref<ToggleBehavior> musicToggle;
    Engine::Ref<ToggleBehavior> vibrationToggle;
    // Design-time: the rows of owned abilities, shown while the window is open.
    std::vector<Engine::Ref<Abilities::UI::AbilitiesIndicatorsListBehavior>> abilitiesLists;

    // Raised when the closing fade begins.
    Engine::Event<> OnStartedClosing;
    // Raised when the closing fade has ended, the window is inactive and time runs again.
    Engine::Event<> OnClosed;

    // Shows the window and stops time; does nothing while it is already open.
    void Open();
    // Fades the window out; time restarts when the fade ends, unless the run has ended meanwhile.
    // Does nothing while it is closed or already closing.
    void Close();
    // True from `Open` until the closing fade has ended.
    bool IsOpen() const { return isOpen; }

    // Connects the buttons and the switches.
    void OnCreate() override;
    // Sets the switches from the audio and vibration services and fetches the "Stage" record.
    void OnStart() override;
    // Lets go of "Back" and of the input kind's changes.
    void OnDestroy() override;

private:
    void OnContinueClicked();
    void OnExitClicked();
    void OnBackAction(const Engine::InputActionContext& context);
    void OnInputChanged(Input::InputType previous, Input::InputType next);
    void OnSoundToggled(bool on);
    void OnMusicToggled(bool on);
    void OnVibrationToggled(bool on);
    void SyncSwitches();
    void SelectSoundSwitch();
    void FinishClosing();
    void ConnectBack(bool connect);
    void ListenToInputChanges(bool listen);
    void ShowAbilitiesLists(bool show);

    bool isOpen = false;
    bool closing = false;
    bool switchesSynced = false;
    bool backConnected = false;
    bool listeningToInput = false;
    // True from the exit's press on: the run is left once.
    bool exiting = false;
    std::shared_ptr<StageSave> stageSave;
    std::shared_ptr<Easing::IEasingCoroutine> fade;
    // The step of the frame after opening, and the reselection after an input change.
    std::shared_ptr<Easing::IEasingCoroutine> nextFrame;
    std::shared_ptr<Easing::IEasingCoroutine> reselect;
};

} // namespace Quellhorn::Core::UI
