/*
 * Runs the pause window: it stops game time while open, offers the sound, music and vibration
 * switches, and leads back to the run or out to the main menu. Open and Close are guarded by two
 * flags: `isOpen` holds from Open until the closing fade has ended, and `closing` marks that fade.
 * Close starts the fade and raises OnStartedClosing; FinishClosing then resumes time, drops the
 * input listeners and raises OnClosed. Leaving for the menu skips that path and does its own
 * cleanup.
 */
#include "run/ui/PauseWindowBehavior.h"

#include "abilities/ui/AbilitiesIndicatorsListBehavior.h"
#include "core/audio/AudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/save/ISaveManager.h"
#include "core/ui/ServiceSwitches.h"
#include "core/ui/ToggleBehavior.h"
#include "core/vibration/IVibrationManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "meta/session/GameSessionManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/RunWindowFades.h"

namespace Quellhorn::Core::UI {

using Easing::EasingExtensions;

namespace {

void PlayClick() {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
}

// Null without an input service; ConnectBack then leaves its flag unchanged.
Engine::InputAction* BackAction() {
    Input::IInputManager* input = GameController::InputManager();
    return input ? input->InputAsset().UI.Back : nullptr;
}

} // namespace

// Each control is optional, and one left empty is simply not listened to.
void PauseWindowBehavior::OnCreate() {
    if (Engine::Button* button = continueButton.Get())
        button->onClick.Add(this, &PauseWindowBehavior::OnContinueClicked);
    if (Engine::Button* button = exitButton.Get())
        button->onClick.Add(this, &PauseWindowBehavior::OnExitClicked);
    if (ToggleBehavior* toggle = soundToggle.Get())
        toggle->onChanged.Add(this, &PauseWindowBehavior::OnSoundToggled);
    if (ToggleBehavior* toggle = musicToggle.Get())
        toggle->onChanged.Add(this, &PauseWindowBehavior::OnMusicToggled);
    if (ToggleBehavior* toggle = vibrationToggle.Get())
        toggle->onChanged.Add(this, &PauseWindowBehavior::OnVibrationToggled);
}

void PauseWindowBehavior::OnStart() {
    SyncSwitches();
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
}

// The flag brackets the update, so the toggle handlers ignore changes reported before
// ShowServiceSwitches returns. Open calls this again because the services may have changed since
// the last time.
void PauseWindowBehavior::SyncSwitches() {
    // Showing the services' state must not write it back: a sound volume of 0.5 shows as "on"
    // and stays 0.5 until the player flips the switch.
    switchesSynced = false;
    ShowServiceSwitches(soundToggle.Get(), musicToggle.Get(), vibrationToggle.Get());
    switchesSynced = true;
}

void PauseWindowBehavior::Open() {
    // Still true during the closing fade, so a request to open then is ignored and the window
    // finishes closing.
    if (isOpen)
        return;
    isOpen = true;
    closing = false;
    gameObject().SetActive(true);
    SyncSwitches();
    FadeInFromClear(fade, canvasGroup.Get(), FADE_DURATION);
    Engine::Time::SetTimeScale(0);
    ShowAbilitiesLists(true);
    // The press that opened the window may be the very key "Back" listens to; connecting it
    // on the next frame keeps that press from closing the window again.
    Engine::Ref<PauseWindowBehavior> self = this;
    EasingExtensions::StopIfExists(nextFrame);
    nextFrame = Easing::EasingManager::DoNextFrame([self] {
        PauseWindowBehavior* window = self.Get();
        // The window may have been closed, or have begun closing, between the opening and this
        // frame; Back must not be connected then.
        if (!window || !window->isOpen || window->closing)
            return;
        // Dropping the old selection first means nothing behind the window keeps it, even when
        // there is no sound switch to take it.
        Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
        window->SelectSoundSwitch();
        window->ConnectBack(true);
    });
    ListenToInputChanges(true);
}

// A second call during the fade returns at once, so OnStartedClosing is raised once per closing.
// Back stays connected until FinishClosing, and a press during the fade ends at this check.
void PauseWindowBehavior::Close() {
    if (!isOpen || closing)
        return;
    closing = true;
    EasingExtensions::StopIfExists(nextFrame);
    OnStartedClosing();
    ShowAbilitiesLists(false);
    Engine::Ref<PauseWindowBehavior> self = this;
    // Game time is still stopped here, so a fade counted in game time would not advance and the
    // window would never finish closing.
    FadeInRealTime(fade, canvasGroup.Get(), 0, FADE_DURATION, [self] {
        if (PauseWindowBehavior* window = self.Get())
            window->FinishClosing();
    });
}

// OnClosed comes last, when the window already counts as closed, is inactive and has let go of
// Back. Its listeners can therefore act at once: the pause key subscribes again, and the in-run
// screen may bring the stick back.
void PauseWindowBehavior::FinishClosing() {
    if (!closing)
        return;
    closing = false;
    isOpen = false;
    gameObject().SetActive(false);
    ResumeTimeUnlessTheRunEnded(stageSave.get());
    ListenToInputChanges(false);
    ConnectBack(false);
    OnClosed();
}

void PauseWindowBehavior::OnContinueClicked() {
    PlayClick();
    Close();
}

void PauseWindowBehavior::OnBackAction(const Engine::InputActionContext&) {
    OnContinueClicked();
}

void PauseWindowBehavior::OnExitClicked() {
    PlayClick();
    // A second press while the menu loads would start a second scene change.
    if (exiting)
        return;
    exiting = true;
    // FinishClosing is not part of this way out, so time has to be set running here before the
    // menu loads.
    Engine::Time::SetTimeScale(1);
    // Also keeps the pause key from opening a window while the scene changes, since it checks this
    // flag.
    if (stageSave)
        stageSave->isPlaying = false;
    // An abandoned run is over: it is not offered to continue.
    if (Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance())
        session->ClearSessionContext();
    ListenToInputChanges(false);
    ConnectBack(false);
    StageController::ReturnToMainMenu();
}

// Any input but the on-screen stick gets the sound switch selected, one frame later. A further
// change within that frame replaces the pending selection, and the callback checks that the window
// is still open.
void PauseWindowBehavior::OnInputChanged(Input::InputType, Input::InputType next) {
    if (next == Input::InputType::UIJoystick)
        return;
    Engine::Ref<PauseWindowBehavior> self = this;
    EasingExtensions::StopIfExists(reselect);
    reselect = Easing::EasingManager::DoNextFrame([self] {
        if (PauseWindowBehavior* window = self.Get(); window && window->isOpen)
            window->SelectSoundSwitch();
    });
}

void PauseWindowBehavior::SelectSoundSwitch() {
    if (ToggleBehavior* toggle = soundToggle.Get())
        toggle->Select();
}

void PauseWindowBehavior::OnSoundToggled(bool on) {
    if (switchesSynced)
        ApplySoundSwitch(on);
}

void PauseWindowBehavior::OnMusicToggled(bool on) {
    if (switchesSynced)
        ApplyMusicSwitch(on);
}

void PauseWindowBehavior::OnVibrationToggled(bool on) {
    if (switchesSynced)
        ApplyVibrationSwitch(on);
}

// The flag makes repeated calls harmless, so FinishClosing, OnExitClicked and OnDestroy can each
// disconnect without knowing whether another did so before, or whether Back was connected at all.
void PauseWindowBehavior::ConnectBack(bool connect) {
    if (connect == backConnected)
        return;
    Engine::InputAction* back = BackAction();
    if (!back)
        return;
    if (connect)
        back->performed.Add(this, &PauseWindowBehavior::OnBackAction);
    else
        back->performed.Remove(this, &PauseWindowBehavior::OnBackAction);
    backConnected = connect;
}

void PauseWindowBehavior::ListenToInputChanges(bool listen) {
    // The UI:: prefix is needed: inside the class the plain name finds this method and not the
    // shared function. `listeningToInput` is handed over as the record of the current state.
    UI::ListenToInputChanges(*this, &PauseWindowBehavior::OnInputChanged, listen, listeningToInput);
}

void PauseWindowBehavior::ShowAbilitiesLists(bool show) {
    for (const auto& list : abilitiesLists)
        if (Abilities::UI::AbilitiesIndicatorsListBehavior* row = list.Get()) {
            if (show) {
                row->Show();
                row->Refresh();
            } else if (row->gameObject().activeSelf()) {
                // Rows that are already inactive are left alone, so only those on screen are asked
                // to hide.
                row->Hide();
            }
        }
}

// Stops the pending frame callbacks and the fade, then drops the input listeners, which belong to
// services outside this window. Either disconnect does nothing if the window was closed normally
// before.
void PauseWindowBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(nextFrame);
    EasingExtensions::StopIfExists(reselect);
    EasingExtensions::StopIfExists(fade);
    ListenToInputChanges(false);
    ConnectBack(false);
}

} // namespace Quellhorn::Core::UI
