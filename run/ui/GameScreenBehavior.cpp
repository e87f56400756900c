/*
 * Coordinates what is drawn over the field during a run: it opens the pause, level-up and chest
 * windows and fades the boss warning, the boss health bar and the top bar. The windows report back
 * through the listeners wired in OnStart, and those handlers undo what the opening did to the
 * dimming, the ability rows, the stick and the pause key. A boss fight passes through two calls
 * that belong together: HideBossFightWarning fades the top bar out and HideBossHealthbar fades it
 * back in. Delayed work and the level-up window's callbacks reach the screen through a Ref,
 * because they may run after it is gone.
 */
#include "run/ui/GameScreenBehavior.h"

#include "abilities/ui/AbilitiesIndicatorsListBehavior.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "core/audio/AudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/input/IInputManager.h"
#include "core/input/JoystickBehavior.h"
#include "core/ui/BackgroundTintUI.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "run/shell/GameController.h"
#include "run/ui/BossfightHealthbarBehavior.h"
#include "run/ui/PauseKeyBehavior.h"
#include "run/ui/PauseWindowBehavior.h"

namespace Quellhorn::Core {

void GameScreenBehavior::OnCreate() {
    canvas = gameObject().GetComponent<Engine::Canvas>();
    if (pauseButton)
        pauseButton->onClick.Add(this, &GameScreenBehavior::OnPauseButtonClicked);
}

void GameScreenBehavior::OnStart() {
    if (pauseWindow) {
        pauseWindow->OnStartedClosing.Add(this, &GameScreenBehavior::OnPauseWindowStartedClosing);
        pauseWindow->OnClosed.Add(this, &GameScreenBehavior::OnPauseWindowClosed);
    }
    if (Abilities::UI::AbilitiesWindowBehavior* window = abilitiesWindow.Get()) {
        window->Init();
        Engine::Ref<GameScreenBehavior> self = this;
        // The level-up window has assigned callbacks rather than listener lists, and OnDestroy
        // does not clear them; the Ref turns them into no-ops once the screen is gone.
        window->onPanelStartedClosing = [self] {
            if (GameScreenBehavior* screen = self.Get())
                screen->OnAbilitiesPanelStartedClosing();
        };
        window->onPanelClosed = [self] {
            if (GameScreenBehavior* screen = self.Get())
                screen->OnAbilitiesPanelClosed();
        };
    }
    if (UI::Chest::ChestWindowBehavior* chest = chestWindow.Get()) {
        chest->Init();
        chest->OnClosed.Add(this, &GameScreenBehavior::OnChestWindowClosed);
    }
}

void GameScreenBehavior::OnDestroy() {
    // The rows' delay is the one timer here that calls back into this screen.
    Easing::EasingExtensions::StopIfExists(rowsDelay);
    if (pauseWindow) {
        pauseWindow->OnStartedClosing.Remove(this, &GameScreenBehavior::OnPauseWindowStartedClosing);
        pauseWindow->OnClosed.Remove(this, &GameScreenBehavior::OnPauseWindowClosed);
    }
    if (chestWindow)
        chestWindow->OnClosed.Remove(this, &GameScreenBehavior::OnChestWindowClosed);
}

// Switches just the canvas, so the object stays active and its listeners stay connected.
// `onFinish` runs before this returns, also when there is no canvas.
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
    // A fade-out still running would otherwise pull the alpha down again and deactivate the banner
    // at its end.
    Easing::EasingExtensions::StopIfExists(warningFade);
    bossfightWarning->gameObject().SetActive(true);
    bossfightWarning->SetAlpha(0);
    warningFade = Easing::EasingExtensions::DoAlpha(*bossfightWarning, 1, FADE_DURATION);
}

void GameScreenBehavior::HideBossFightWarning() {
    if (bossfightWarning) {
        Easing::EasingExtensions::StopIfExists(warningFade);
        // The callback needs just the banner, so it captures a Ref to that and does not depend on
        // the screen still existing.
        Engine::Ref<Engine::CanvasGroup> warning = bossfightWarning;
        warningFade =
            Easing::EasingExtensions::DoAlpha(*bossfightWarning, 0, FADE_DURATION)->SetOnFinish([warning] {
                if (warning)
                    warning->gameObject().SetActive(false);
            });
    }
    // The top bar goes here, as the warning ends, and not when the warning appears; it then stays
    // clear until HideBossHealthbar.
    if (topUI) {
        Easing::EasingExtensions::StopIfExists(topFade);
        topFade = Easing::EasingExtensions::DoAlpha(*topUI, 0, FADE_DURATION);
    }
}

void GameScreenBehavior::ShowBossHealthBar(const Enemy::BossfightData* data) {
    if (BossfightHealthbarBehavior* bar = bossHealthbar.Get()) {
        // Init comes before the fade so that the bar never appears with the last fight's name or
        // an emptied fill.
        bar->Init(data);
        bar->Show();
    }
}

void GameScreenBehavior::LinkBossToHealthbar(Enemy::EnemyBehavior* boss) {
    if (BossfightHealthbarBehavior* bar = bossHealthbar.Get())
        bar->SetBoss(boss);
}

void GameScreenBehavior::HideBossHealthbar() {
    if (BossfightHealthbarBehavior* bar = bossHealthbar.Get())
        bar->Hide();
    if (topUI) {
        // The fade-out from the warning may still be running if the fight ended quickly; two fades
        // would pull the same alpha in opposite directions.
        Easing::EasingExtensions::StopIfExists(topFade);
        topFade = Easing::EasingExtensions::DoAlpha(*topUI, 1, FADE_DURATION);
    }
}

Abilities::UI::AbilitiesWindowBehavior* GameScreenBehavior::AbilitiesWindow() const {
    return abilitiesWindow.Get();
}

// Fills the window, schedules the rows, dims the field, opens the window and lets go of the pause
// key. The closing undoes this in two steps: OnAbilitiesPanelStartedClosing takes the rows and the
// dimming away, and OnAbilitiesPanelClosed takes the key back.
bool GameScreenBehavior::ShowAbilitiesPanel(const std::vector<Abilities::AbilityData*>& abilities,
                                            bool isLevelUp) {
    Abilities::UI::AbilitiesWindowBehavior* window = abilitiesWindow.Get();
    if (!window)
        return false;
    window->SetData(abilities);
    Engine::Ref<GameScreenBehavior> self = this;
    // A second opening within ROWS_DELAY replaces the pending delay, so the rows are shown once
    // and counted from the latest opening.
    Easing::EasingExtensions::StopIfExists(rowsDelay);
    rowsDelay = Easing::EasingManager::DoAfter(
        ROWS_DELAY,
        [self] {
            GameScreenBehavior* screen = self.Get();
            if (!screen)
                return;
            for (const auto& list : screen->abilitiesLists)
                if (Abilities::UI::AbilitiesIndicatorsListBehavior* row = list.Get()) {
                    row->Show();
                    row->Refresh();
                }
        },
        true);
    if (blackgroundTint)
        blackgroundTint->Show(false);
    window->Show(isLevelUp);
    if (UI::PauseKeyBehavior* key = pauseKey.Get())
        key->Connect(false);
    return true;
}

bool GameScreenBehavior::ShowChestWindow(int tierId,
                                         const std::vector<Abilities::AbilityData*>& availableAbilities,
                                         const std::vector<Abilities::AbilityData*>& selectedAbilities) {
    UI::Chest::ChestWindowBehavior* window = chestWindow.Get();
    if (!window || !window->OpenWindow(tierId, availableAbilities, selectedAbilities))
        return false;
    // The key is let go only once the window has agreed to open, because OnChestWindowClosed is
    // what takes it back; a refused opening leaves the key as it was.
    if (UI::PauseKeyBehavior* key = pauseKey.Get())
        key->Connect(false);
    return true;
}

void GameScreenBehavior::OnChestWindowClosed() {
    if (UI::PauseKeyBehavior* key = pauseKey.Get())
        key->Connect(true);
}

void GameScreenBehavior::OnAbilitiesPanelStartedClosing() {
    // A window closed within ROWS_DELAY of opening still has its rows pending; without this stop
    // they would appear after it had gone. Rows that were not shown yet are inactive and are
    // skipped below.
    Easing::EasingExtensions::StopIfExists(rowsDelay);
    for (const auto& list : abilitiesLists)
        if (Abilities::UI::AbilitiesIndicatorsListBehavior* row = list.Get();
            row && row->gameObject().activeSelf())
            row->Hide();
    if (blackgroundTint)
        blackgroundTint->Hide(false);
}

void GameScreenBehavior::OnAbilitiesPanelClosed() {
    if (UI::PauseKeyBehavior* key = pauseKey.Get())
        key->Connect(true);
}

void GameScreenBehavior::OnPauseButtonClicked() {
    // The level-up and chest windows hold the stopped game; the pause window waits until they have
    // closed.
    if (!pauseWindow || pauseWindow->IsOpen() || (abilitiesWindow && abilitiesWindow->IsOpen()) ||
        (chestWindow && chestWindow->IsOpen()))
        return;
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
    // Disabled whatever the active input is; OnPauseWindowClosed decides whether it comes back.
    if (joystick)
        joystick->Disable();
    if (blackgroundTint)
        blackgroundTint->Show(false);
    pauseWindow->Open();
}

void GameScreenBehavior::OnPauseWindowStartedClosing() {
    if (blackgroundTint)
        blackgroundTint->Hide(false);
}

// The pause window raises this after its fade, whereas the dimming already goes when the fade
// starts. The active input is asked for now because it may have changed while the window was open:
// after a switch to another input the stick stays disabled.
void GameScreenBehavior::OnPauseWindowClosed() {
    Input::IInputManager* input = GameController::InputManager();
    if (joystick && input && input->ActiveInput() == Input::InputType::UIJoystick)
        joystick->Enable();
}

} // namespace Quellhorn::Core
