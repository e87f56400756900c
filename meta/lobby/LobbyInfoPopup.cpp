/*
 * Opens and closes the bubble with a stage's unlock description. Show switches the object on, sets
 * the text, sizes the bubble, connects "Back" and puts the info button's navigation aside; Hide
 * undoes this, whichever way the bubble is closed. Two flags keep the navigation from being saved
 * twice and the handler from being added twice.
 */
#include "meta/lobby/LobbyInfoPopup.h"

#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "run/shell/GameController.h"
#include "run/stage/StageData.h"

namespace Quellhorn::Meta::Lobby {

namespace {

// Null without an input manager, so callers check the result.
Engine::InputAction* BackAction() {
    Core::Input::IInputManager* input = Core::GameController::InputManager();
    return input ? input->InputAsset().UI.Back : nullptr;
}

} // namespace

void LobbyInfoPopup::OnCreate() {
    Engine::RectTransform* rect = descriptionRect.Get();
    Engine::Label* text = descriptionText.Get();
    if (!rect || !text)
        return;
    // If the design is 200 high and its text 50, the gap is 150; a later text of 100 then gives a
    // bubble of 250.
    heightDifference = rect->rect().height - text->preferredHeight();
    rectWidth = rect->rect().width;
}

void LobbyInfoPopup::Show(const Core::StageData& stage, std::function<void()> onHiddenAction) {
    // Activation comes first, so that OnCreate measures the designed size before the new text and
    // height replace it.
    gameObject().SetActive(true);
    UpdateText(stage);
    if (Engine::RectTransform* rect = descriptionRect.Get(); rect && descriptionText)
        rect->SetSizeDelta({rectWidth, descriptionText->preferredHeight() + heightDifference});
    SubscribeToInputEvents();
    onHidden = std::move(onHiddenAction);
    // A second Show would otherwise keep the emptied navigation as the one to restore.
    if (!shown) {
        if (Engine::Button* button = infoButton.Get()) {
            buttonNavigation = button->navigation();
            Engine::Navigation none;
            none.mode = Engine::NavigationMode::None;
            button->SetNavigation(none);
        }
    }
    shown = true;
}

void LobbyInfoPopup::Hide() {
    if (!shown)
        return;
    // Cleared before the callback, so a Hide called from onHidden returns at once.
    shown = false;
    UnsubscribeFromInputEvents();
    gameObject().SetActive(false);
    if (Engine::Button* button = infoButton.Get())
        button->SetNavigation(buttonNavigation);
    if (onHidden)
        onHidden();
}

void LobbyInfoPopup::Hide(const Engine::InputActionContext&) {
    // Noted before Hide clears the flag, and only for a bubble that was open.
    if (shown)
        closedByBackAt = Engine::Time::frameCount();
    Hide();
}

// Covers both orders of handlers: the flag holds if the other one runs before "Back", the frame
// number if it runs after.
bool LobbyInfoPopup::HoldsThisFramesPress() const {
    return shown || closedByBackAt == Engine::Time::frameCount();
}

void LobbyInfoPopup::UpdateText(const Core::StageData& stage) {
    if (Engine::Label* text = descriptionText.Get())
        text->SetText(stage.StageUnlockData().unlockDescription);
}

void LobbyInfoPopup::SubscribeToInputEvents() {
    if (subscribed)
        return;
    if (Engine::InputAction* back = BackAction()) {
        back->performed.Add(this, static_cast<void (LobbyInfoPopup::*)(const Engine::InputActionContext&)>(
                                      &LobbyInfoPopup::Hide));
        subscribed = true;
    }
}

void LobbyInfoPopup::UnsubscribeFromInputEvents() {
    if (!subscribed)
        return;
    if (Engine::InputAction* back = BackAction())
        back->performed.Remove(this, static_cast<void (LobbyInfoPopup::*)(const Engine::InputActionContext&)>(
                                         &LobbyInfoPopup::Hide));
    subscribed = false;
}

void LobbyInfoPopup::OnDestroy() {
    UnsubscribeFromInputEvents();
}

} // namespace Quellhorn::Meta::Lobby
