/*
 * Runs the victory screen from its first frame to the return to the main menu. Show and Hide are a
 * pair: one fades in and starts listening for input changes, the other stops listening and fades
 * out. Both replace the fade held in `fade`, so the old one is stopped first. A button press does
 * not pass through Hide; it restores time and loads the menu directly.
 */
#include "run/ui/StageCompleteScreen.h"

#include "core/audio/AudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/input/IInputManager.h"
#include "core/save/NameHash.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "run/shell/GameController.h"
#include "run/ui/RunResultsFormatter.h"

namespace Quellhorn::Core::UI {

using Easing::EasingExtensions;

const int32_t StageCompleteScreen::STAGE_COMPLETE_HASH = Save::NameHash("Stage Complete");

void StageCompleteScreen::OnCreate() {
    ownCanvas = gameObject().GetComponentInParent<Engine::Canvas>();
    if (Engine::Button* back = button.Get())
        back->onClick.Add(this, &StageCompleteScreen::OnButtonClicked);
}

void StageCompleteScreen::Show(std::function<void()> onFinish) {
    // A press sets this for good, so without the reset a screen shown again would ignore its
    // button.
    leaving = false;
    gameObject().SetActive(true);
    EasingExtensions::StopIfExists(fade);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        // The run's time is stopped here; on scaled time the fade would stand still and `onFinish`
        // would never run.
        fade = EasingExtensions::DoAlpha(*group, 1, FADE_DURATION)->SetUnscaledTime(true);
        if (onFinish)
            fade->SetOnFinish(std::move(onFinish));
    } else if (onFinish) {
        // With no group there is nothing to wait for, so the callback runs now, before the
        // summary, sound and selection below.
        onFinish();
    }
    if (Engine::Label* stats = statsText.Get())
        stats->SetText(RunResultsFormatter::BuildSummary(true));
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(STAGE_COMPLETE_HASH, 1, 1);
    Select();
    ListenToInputChanges(true);
}

void StageCompleteScreen::Hide(std::function<void()> onFinish) {
    ListenToInputChanges(false);
    EasingExtensions::StopIfExists(fade);
    // The fade ends later, when the screen may be gone, so the callback holds a Ref and tests it.
    // `onFinish` runs either way.
    Engine::Ref<StageCompleteScreen> self = this;
    auto finish = [self, onFinish = std::move(onFinish)] {
        if (StageCompleteScreen* screen = self.Get())
            screen->gameObject().SetActive(false);
        if (onFinish)
            onFinish();
    };
    if (Engine::CanvasGroup* group = canvasGroup.Get())
        fade =
            EasingExtensions::DoAlpha(*group, 0, FADE_DURATION)->SetUnscaledTime(true)->SetOnFinish(finish);
    else
        finish();
}

void StageCompleteScreen::OnButtonClicked() {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
    // A second press while the menu loads would start a second scene change.
    if (leaving)
        return;
    leaving = true;
    // The time scale outlives the scene, so the menu would start frozen without this.
    Engine::Time::SetTimeScale(1);
    ListenToInputChanges(false);
    GameController::LoadMainMenu();
}

void StageCompleteScreen::OnInputChanged(Input::InputType, Input::InputType next) {
    if (next != Input::InputType::UIJoystick)
        Select();
}

void StageCompleteScreen::Select() {
    if (Engine::Button* back = button.Get())
        Engine::EventSystem::Current().SetSelectedGameObject(&back->gameObject());
}

void StageCompleteScreen::ListenToInputChanges(bool listen) {
    // Two Shows in a row must not subscribe twice.
    if (listen == listeningToInput)
        return;
    Input::IInputManager* input = GameController::InputManager();
    if (!input)
        return;
    if (listen)
        input->onInputChanged().Add(this, &StageCompleteScreen::OnInputChanged);
    else
        input->onInputChanged().Remove(this, &StageCompleteScreen::OnInputChanged);
    // Reached only with an input manager, so a call that found none can be repeated later.
    listeningToInput = listen;
}

void StageCompleteScreen::OnDestroy() {
    EasingExtensions::StopIfExists(fade);
    ListenToInputChanges(false);
}

} // namespace Quellhorn::Core::UI
