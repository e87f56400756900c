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
#include "run/ui/RunWindowFades.h"

namespace Quellhorn::Core::UI {

using Easing::EasingExtensions;

const int32_t StageCompleteScreen::STAGE_COMPLETE_HASH = Save::NameHash("Stage Complete");

void StageCompleteScreen::OnCreate() {
    ownCanvas = gameObject().GetComponentInParent<Engine::Canvas>();
    if (Engine::Button* back = button.Get())
        back->onClick.Add(this, &StageCompleteScreen::OnButtonClicked);
}

void StageCompleteScreen::Show(std::function<void()> onFinish) {
    leaving = false;
    gameObject().SetActive(true);
    FadeInFromClear(fade, canvasGroup.Get(), FADE_DURATION, std::move(onFinish));
    if (Engine::Label* stats = statsText.Get())
        stats->SetText(RunResultsFormatter::BuildSummary(true));
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(STAGE_COMPLETE_HASH, 1, 1);
    Select();
    ListenToInputChanges(true);
}

void StageCompleteScreen::Hide(std::function<void()> onFinish) {
    ListenToInputChanges(false);
    FadeOutThenDeactivate(fade, *this, canvasGroup.Get(), FADE_DURATION, std::move(onFinish));
}

void StageCompleteScreen::OnButtonClicked() {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
    // A second press while the menu loads would start a second scene change.
    if (leaving)
        return;
    leaving = true;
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
    UI::ListenToInputChanges(*this, &StageCompleteScreen::OnInputChanged, listen, listeningToInput);
}

void StageCompleteScreen::OnDestroy() {
    EasingExtensions::StopIfExists(fade);
    ListenToInputChanges(false);
}

} // namespace Quellhorn::Core::UI
