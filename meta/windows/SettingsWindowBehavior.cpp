/*
 * Runs the lobby's settings window: its switches, its legal links and its focus and input while
 * open. Init connects the buttons once, OnStart schedules the first sync of the switches, and Open
 * and Close then bracket each showing. Work put off to the next frame is kept in two handles, one
 * for focus and one for the first sync, so it can be stopped. Two flags record which input
 * subscriptions are live, so that Close and OnDestroy can both drop them.
 */
#include "meta/windows/SettingsWindowBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/ui/ServiceSwitches.h"
#include "core/ui/ToggleBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "meta/windows/LegalTextWindowBehavior.h"
#include "meta/windows/LegalTexts.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Windows {

using Core::Easing::EasingExtensions;

void SettingsWindowBehavior::OnStart() {
    // The callback runs a frame later, when the window may already be gone, so it holds a Ref and
    // checks it instead of capturing the raw pointer.
    Engine::Ref<SettingsWindowBehavior> self = this;
    startSync = Core::Easing::EasingManager::DoNextFrame([self] {
        SettingsWindowBehavior* window = self.Get();
        if (!window)
            return;
        // Shown before they are followed, so showing them never writes back.
        Core::UI::ShowServiceSwitches(window->soundToggle.Get(), window->musicToggle.Get(),
                                      window->vibrationToggle.Get());
        if (Core::UI::ToggleBehavior* toggle = window->soundToggle.Get())
            toggle->onChanged.Add(self, &Core::UI::ApplySoundSwitch);
        if (Core::UI::ToggleBehavior* toggle = window->musicToggle.Get())
            toggle->onChanged.Add(self, &Core::UI::ApplyMusicSwitch);
        if (Core::UI::ToggleBehavior* toggle = window->vibrationToggle.Get())
            toggle->onChanged.Add(self, &Core::UI::ApplyVibrationSwitch);
    });
}

void SettingsWindowBehavior::Init(std::function<void()> onBackButtonClicked) {
    Engine::Ref<SettingsWindowBehavior> self = this;
    // An empty callback is not added, so a click never calls an empty std::function.
    if (Engine::Button* back = backButton.Get(); back && onBackButtonClicked)
        back->onClick.Add(self, std::move(onBackButtonClicked));
    if (LegalTextWindowBehavior* legal = legalTextWindow.Get()) {
        // The handlers hold their own Ref to the legal window and look it up at each click, so a
        // click after that window is destroyed does nothing.
        Engine::Ref<LegalTextWindowBehavior> text = legal;
        if (Engine::Button* privacy = privacyButton.Get())
            privacy->onClick.Add(self, [text] {
                if (LegalTextWindowBehavior* window = text.Get())
                    window->Open(LegalTexts::PrivacyPolicyTitle, LegalTexts::PrivacyPolicyBody);
            });
        if (Engine::Button* terms = termsButton.Get())
            terms->onClick.Add(self, [text] {
                if (LegalTextWindowBehavior* window = text.Get())
                    window->Open(LegalTexts::TermsTitle, LegalTexts::TermsBody);
            });
        legal->Init([text] {
            if (LegalTextWindowBehavior* window = text.Get())
                window->Close();
        });
    }
    // The handler stays connected although the button is hidden, so showing the button again is
    // enough to make it quit the game.
    if (Engine::Button* exit = exitButton.Get()) {
        exit->onClick.Add(this, &SettingsWindowBehavior::OnExitButtonClicked);
        exit->gameObject().SetActive(false);
    }
}

void SettingsWindowBehavior::Open() {
    gameObject().SetActive(true);
    // Only the device change is followed at once. "Back" is connected with the selection in the
    // next frame, so a press in the opening frame is not answered by this window.
    SelectSoundSwitchNextFrame(true);
    ListenToInput(true);
}

void SettingsWindowBehavior::Close() {
    // The pending callback has to go first: if the window opens and closes within one frame, it
    // would otherwise select a switch and connect "Back" on a hidden window. The first sync is
    // left running, as the switches need it whenever the window is shown later.
    EasingExtensions::StopIfExists(nextFrame);
    ListenToBack(false);
    ListenToInput(false);
    gameObject().SetActive(false);
}

void SettingsWindowBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(nextFrame);
    EasingExtensions::StopIfExists(startSync);
    ListenToBack(false);
    ListenToInput(false);
}

void SettingsWindowBehavior::OnExitButtonClicked() {
    Engine::Engine::Current().RequestQuit();
}

void SettingsWindowBehavior::SelectSoundSwitchNextFrame(bool connectBack) {
    // Stopping the earlier request keeps at most one selection pending.
    EasingExtensions::StopIfExists(nextFrame);
    Engine::Ref<SettingsWindowBehavior> self = this;
    nextFrame = Core::Easing::EasingManager::DoNextFrame([self, connectBack] {
        SettingsWindowBehavior* window = self.Get();
        if (!window)
            return;
        if (Core::UI::ToggleBehavior* toggle = window->soundToggle.Get())
            toggle->Select();
        if (connectBack)
            window->ListenToBack(true);
    });
}

void SettingsWindowBehavior::OnBackInputClicked(const Engine::InputActionContext&) {
    if (Engine::Button* back = backButton.Get())
        back->onClick();
}

void SettingsWindowBehavior::OnInputChanged(Core::Input::InputType previous, Core::Input::InputType) {
    // Only the device being left matters: going from UIJoystick to another type selects the sound
    // switch again, while a change between two other types leaves the focus alone.
    if (previous == Core::Input::InputType::UIJoystick)
        SelectSoundSwitchNextFrame(false);
}

void SettingsWindowBehavior::ListenToBack(bool listen) {
    Core::Input::IInputManager* input = Core::GameController::InputManager();
    Engine::InputAction* back = input ? input->InputAsset().UI.Back : nullptr;
    // Repeated calls with the same value do nothing, so OnDestroy may follow Close without
    // removing twice. When the action can't be reached the flag stays unchanged, so a later call
    // can still subscribe.
    if (listen == listeningToBack || !back)
        return;
    if (listen)
        back->performed.Add(this, &SettingsWindowBehavior::OnBackInputClicked);
    else
        back->performed.Remove(this, &SettingsWindowBehavior::OnBackInputClicked);
    listeningToBack = listen;
}

void SettingsWindowBehavior::ListenToInput(bool listen) {
    Core::Input::IInputManager* input = Core::GameController::InputManager();
    // Works like ListenToBack: the flag changes only together with the real subscription.
    if (listen == listeningToInput || !input)
        return;
    if (listen)
        input->onInputChanged().Add(this, &SettingsWindowBehavior::OnInputChanged);
    else
        input->onInputChanged().Remove(this, &SettingsWindowBehavior::OnInputChanged);
    listeningToInput = listen;
}

} // namespace Quellhorn::Meta::Windows
