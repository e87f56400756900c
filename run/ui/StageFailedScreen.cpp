#include "run/ui/StageFailedScreen.h"

#include "core/audio/AudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/input/IInputManager.h"
#include "core/save/ISaveManager.h"
#include "core/upgrades/UpgradeType.h"
#include "core/upgrades/UpgradesManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/RunResultsFormatter.h"
#include "run/ui/RunWindowFades.h"

namespace Quellhorn::Core::UI {

using Easing::EasingExtensions;

namespace {

void PlayClick() {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
}

bool ReviveUpgradeOwned() {
    Upgrades::UpgradesManager* upgrades = GameController::UpgradesManager();
    return upgrades && upgrades->IsUpgradeAquired(Upgrades::UpgradeType::Revive);
}

} // namespace

void StageFailedScreen::OnCreate() {
    if (Engine::Button* button = reviveButton.Get())
        button->onClick.Add(this, &StageFailedScreen::OnUpgradeRevive);
    if (Engine::Button* button = freeReviveButton.Get()) {
        button->onClick.Add(this, &StageFailedScreen::OnFreeRevive);
        freeLabel = button->gameObject().GetComponentInChildren<Engine::Label>(true);
    }
    if (Engine::Button* button = exitButton.Get())
        button->onClick.Add(this, &StageFailedScreen::OnExit);
    if (Engine::Button* button = retryButton.Get())
        button->onClick.Add(this, &StageFailedScreen::OnRetry);
    upgradeReviveUsed = false;
}

void StageFailedScreen::Show() {
    leaving = false;
    gameObject().SetActive(true);
    FadeInFromClear(fade, canvasGroup.Get(), FADE_DURATION);
    if (Engine::Label* stats = statsText.Get())
        stats->SetText(RunResultsFormatter::BuildSummary(false));
    RefreshReviveButtons();
    ListenToInputChanges(true);
}

void StageFailedScreen::Hide(std::function<void()> onFinish) {
    ListenToInputChanges(false);
    FadeOutThenDeactivate(fade, *this, canvasGroup.Get(), FADE_DURATION, std::move(onFinish));
}

void StageFailedScreen::RefreshReviveButtons() {
    // The run session's own record of spent revives (kept for a continued run) joins these
    // tests once the game has run sessions.
    const bool upgradeShown = ReviveUpgradeOwned() && !upgradeReviveUsed;
    Engine::Button* upgrade = reviveButton.Get();
    if (upgrade)
        upgrade->gameObject().SetActive(upgradeShown);

    Engine::Button* free = freeReviveButton.Get();
    const bool freeShown = free && !freeReviveUsed;
    if (free) {
        free->gameObject().SetActive(freeShown);
        free->SetInteractable(true);
        if (Engine::Label* label = freeLabel.Get())
            label->SetText(FREE_REVIVE_TEXT);
    }

    Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
    SelectFirstUsable();
}

void StageFailedScreen::SelectFirstUsable() {
    SelectFirstUsableUnlessOneIs(
        {reviveButton.Get(), freeReviveButton.Get(), exitButton.Get(), retryButton.Get()});
}

void StageFailedScreen::OnUpdate() {
    if (!leaving)
        SelectFirstUsable();
}

void StageFailedScreen::OnUpgradeRevive() {
    PlayClick();
    if (leaving || upgradeReviveUsed)
        return;
    leaving = true;
    upgradeReviveUsed = true;
    Hide(&StageController::ResurrectPlayer);
}

void StageFailedScreen::OnFreeRevive() {
    PlayClick();
    if (leaving || freeReviveUsed)
        return;
    leaving = true;
    freeReviveUsed = true;
    Hide(&StageController::ResurrectPlayer);
}

void StageFailedScreen::OnRetry() {
    PlayClick();
    if (leaving)
        return;
    leaving = true;
    ListenToInputChanges(false);
    Hide();
    Engine::Time::SetTimeScale(1);
    if (Save::ISaveManager* saves = GameController::SaveManager())
        if (std::shared_ptr<StageSave> stage = saves->GetSave<StageSave>(StageSave::SAVE_NAME)) {
            stage->isPlaying = true;
            stage->resetAbilities = true;
            stage->time = 0;
            stage->enemiesKilled = 0;
            stage->xpLevel = 0;
            stage->xp = 0;
        }
    // The run session configures the same mode again here once the game has run sessions.
    GameController::LoadStage();
}

void StageFailedScreen::OnExit() {
    PlayClick();
    if (leaving)
        return;
    leaving = true;
    ListenToInputChanges(false);
    Engine::Time::SetTimeScale(1);
    gameObject().SetActive(false);
    StageController::ReturnToMainMenu();
}

void StageFailedScreen::OnInputChanged(Input::InputType, Input::InputType next) {
    if (next != Input::InputType::UIJoystick)
        RefreshReviveButtons();
}

void StageFailedScreen::ListenToInputChanges(bool listen) {
    UI::ListenToInputChanges(*this, &StageFailedScreen::OnInputChanged, listen, listeningToInput);
}

void StageFailedScreen::OnDestroy() {
    EasingExtensions::StopIfExists(fade);
    ListenToInputChanges(false);
}

} // namespace Quellhorn::Core::UI
