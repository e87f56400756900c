/*
 * Opens the pause window from an input action while the run plays. The `connected` flag mirrors
 * whether the action is subscribed, and Connect is the one place that changes either, called from
 * here and by the in-run screen around its own windows. Opening drops the subscription and the
 * window's OnClosed restores it.
 */
#include "run/ui/PauseKeyBehavior.h"

#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/save/ISaveManager.h"
#include "engine/input/InputAction.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "run/ui/PauseWindowBehavior.h"

namespace Quellhorn::Core::UI {

void PauseKeyBehavior::OnStart() {
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    if (PauseWindowBehavior* window = pauseWindow.Get())
        window->OnClosed.Add(this, &PauseKeyBehavior::OnWindowClosed);
    Connect(true);
}

// Without a stage record the run counts as playing, so the key still opens the window.
void PauseKeyBehavior::OnSettingsAction(const Engine::InputActionContext&) {
    PauseWindowBehavior* window = pauseWindow.Get();
    // Victory and defeat mark the run as no longer playing; their screens own the keys then.
    if (!window || window->IsOpen() || (stageSave && !stageSave->isPlaying))
        return;
    Connect(false);
    window->Open();
}

void PauseKeyBehavior::OnWindowClosed() {
    Connect(true);
}

void PauseKeyBehavior::Connect(bool connect) {
    // Several callers may ask for the same state; this check keeps the action from being
    // subscribed twice.
    if (connect == connected)
        return;
    Input::IInputManager* input = GameController::InputManager();
    Engine::InputAction* settings = input ? input->InputAsset().UI.Settings : nullptr;
    if (!settings)
        return;
    if (connect)
        settings->performed.Add(this, &PauseKeyBehavior::OnSettingsAction);
    else
        settings->performed.Remove(this, &PauseKeyBehavior::OnSettingsAction);
    // Changed only after the action was reached, so a call that found no input service leaves the
    // flag alone and a later call tries again.
    connected = connect;
}

void PauseKeyBehavior::OnDestroy() {
    if (PauseWindowBehavior* window = pauseWindow.Get())
        window->OnClosed.Remove(this, &PauseKeyBehavior::OnWindowClosed);
    Connect(false);
}

} // namespace Quellhorn::Core::UI
