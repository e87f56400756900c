#include "run/ui/GameScreenBehavior.h"

#include "core/audio/AudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/input/JoystickBehavior.h"
#include "core/ui/BackgroundTintUI.h"
#include "engine/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Core {

namespace {

Engine::InputAction* SettingsAction() {
    Input::IInputManager* input = GameController::InputManager();
    return input ? input->InputAsset().UI.Settings : nullptr;
}

} // namespace

void GameScreenBehavior::OnCreate() {
    canvas = gameObject().GetComponent<Engine::Canvas>();
    if (pauseButton)
        pauseButton->onClick.Add(this, &GameScreenBehavior::OnPauseButtonClicked);
}

void GameScreenBehavior::OnStart() {
    ConnectSettings();
}

void GameScreenBehavior::OnDestroy() {
    DisconnectSettings();
}

void GameScreenBehavior::ConnectSettings() {
    if (settingsConnected)
        return;
    if (Engine::InputAction* settings = SettingsAction()) {
        settings->performed.Add(this, &GameScreenBehavior::OnSettingsPerformed);
        settingsConnected = true;
    }
}

void GameScreenBehavior::DisconnectSettings() {
    if (!settingsConnected)
        return;
    if (Engine::InputAction* settings = SettingsAction())
        settings->performed.Remove(this, &GameScreenBehavior::OnSettingsPerformed);
    settingsConnected = false;
}

void GameScreenBehavior::OnSettingsPerformed(const Engine::InputActionContext&) {
    OnPauseButtonClicked();
}

void GameScreenBehavior::Show(const std::function<void()>& onFinish) {
    if (canvas)
        canvas->SetEnabled(true);
    if (onFinish)
        onFinish();
}

void GameScreenBehavior::Hide(const std::function<void()>& onFinish) {
    if (canvas)
        canvas->SetEnabled(false);
    if (onFinish)
        onFinish();
}

bool GameScreenBehavior::IsShown() const {
    return canvas && canvas->enabled();
}

void GameScreenBehavior::ShowBossfightWarning() {
    if (!bossfightWarning)
        return;
    Easing::EasingExtensions::StopIfExists(warningFade);
    bossfightWarning->gameObject().SetActive(true);
    bossfightWarning->SetAlpha(0);
    warningFade = Easing::EasingExtensions::DoAlpha(*bossfightWarning, 1, FADE_DURATION);
}

void GameScreenBehavior::HideBossFightWarning() {
    if (bossfightWarning) {
        Easing::EasingExtensions::StopIfExists(warningFade);
        Engine::Ref<Engine::CanvasGroup> warning = bossfightWarning;
        warningFade =
            Easing::EasingExtensions::DoAlpha(*bossfightWarning, 0, FADE_DURATION)->SetOnFinish([warning] {
                if (warning)
                    warning->gameObject().SetActive(false);
            });
    }
    if (topUI) {
        Easing::EasingExtensions::StopIfExists(topFade);
        topFade = Easing::EasingExtensions::DoAlpha(*topUI, 0, FADE_DURATION);
    }
}

void GameScreenBehavior::ShowBossHealthBar() {
    if (bossHealthbar)
        bossHealthbar->SetActive(true);
}

void GameScreenBehavior::HideBossHealthbar() {
    if (bossHealthbar)
        bossHealthbar->SetActive(false);
    if (topUI) {
        Easing::EasingExtensions::StopIfExists(topFade);
        topFade = Easing::EasingExtensions::DoAlpha(*topUI, 1, FADE_DURATION);
    }
}

void GameScreenBehavior::OnPauseButtonClicked() {
    // Without a window there is nothing to open, and the key stays connected for when there is.
    if (!pauseWindow)
        return;
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
    if (joystick)
        joystick->Disable();
    if (blackgroundTint)
        blackgroundTint->Show(false);
    DisconnectSettings();
}

void GameScreenBehavior::OnPauseWindowStartedClosing() {
    if (blackgroundTint)
        blackgroundTint->Hide(false);
}

void GameScreenBehavior::OnPauseWindowClosed() {
    Input::IInputManager* input = GameController::InputManager();
    if (joystick && input && input->ActiveInput() == Input::InputType::UIJoystick)
        joystick->Enable();
    ConnectSettings();
}

} // namespace Quellhorn::Core
