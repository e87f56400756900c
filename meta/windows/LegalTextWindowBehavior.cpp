/*
 * Shows a legal text and hands every way of going back to the callback given to `Init`; the window
 * doesn't close itself. `Open` shows the text at once but selects the back button and starts
 * listening to input a frame later. `Close` and `OnDestroy` cancel that pending step and stop
 * listening. `nextFrame` holds the one pending step, and `listening` tells whether the input
 * handlers are connected.
 */
#include "meta/windows/LegalTextWindowBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "engine/GameObject.h"
#include "engine/input/InputAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "run/shell/GameController.h"

namespace Quellhorn::Meta::Windows {

using Core::Easing::EasingExtensions;

void LegalTextWindowBehavior::Init(std::function<void()> onBackClicked) {
    onBack = std::move(onBackClicked);
    Engine::Ref<LegalTextWindowBehavior> self = this;
    if (Engine::Button* back = backButton.Get())
        back->onClick.Add(self, [self] {
            // The callback is looked up at the click, so the button calls whatever `onBack` holds
            // then, and nothing if it is empty.
            if (LegalTextWindowBehavior* window = self.Get(); window && window->onBack)
                window->onBack();
        });
}

void LegalTextWindowBehavior::Open(const std::string& title, const std::string& body) {
    if (Engine::Label* text = bodyText.Get())
        text->SetText("<b>" + title + "</b>\n\n" + body);
    gameObject().SetActive(true);
    if (Engine::ScrollView* scroll = scrollRect.Get())
        scroll->SetNormalizedPosition({0, 1});
    // The press that opened the text must not close it again: "Back" is connected next frame.
    EasingExtensions::StopIfExists(nextFrame);
    Engine::Ref<LegalTextWindowBehavior> self = this;
    nextFrame = Core::Easing::EasingManager::DoNextFrame([self] {
        if (LegalTextWindowBehavior* window = self.Get()) {
            window->SelectBack();
            window->Listen(true);
        }
    });
}

void LegalTextWindowBehavior::Close() {
    // Cancelled first: a step still pending from `Open` would otherwise connect the input handlers
    // of a window already hidden.
    EasingExtensions::StopIfExists(nextFrame);
    Listen(false);
    gameObject().SetActive(false);
}

void LegalTextWindowBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(nextFrame);
    Listen(false);
}

void LegalTextWindowBehavior::SelectBack() {
    if (Engine::Button* back = backButton.Get())
        Engine::EventSystem::Current().SetSelectedGameObject(&back->gameObject());
}

void LegalTextWindowBehavior::SelectBackNextFrame() {
    // Shares `nextFrame` with `Open`, so a newer request replaces the pending one and a single
    // stop in `Close` covers both.
    EasingExtensions::StopIfExists(nextFrame);
    Engine::Ref<LegalTextWindowBehavior> self = this;
    nextFrame = Core::Easing::EasingManager::DoNextFrame([self] {
        if (LegalTextWindowBehavior* window = self.Get())
            window->SelectBack();
    });
}

void LegalTextWindowBehavior::OnBack(const Engine::InputActionContext&) {
    if (onBack)
        onBack();
}

void LegalTextWindowBehavior::OnInputChanged(Core::Input::InputType previous, Core::Input::InputType) {
    // Leaving `UIJoystick` is the one change that needs the back button selected anew; the new
    // device doesn't matter.
    if (previous == Core::Input::InputType::UIJoystick)
        SelectBackNextFrame();
}

void LegalTextWindowBehavior::Listen(bool listen) {
    // Repeated calls with the same value do nothing, so opening an open window doesn't connect the
    // handlers twice.
    if (listen == listening)
        return;
    Core::Input::IInputManager* input = Core::GameController::InputManager();
    if (!input)
        return;
    Engine::InputAction* back = input->InputAsset().UI.Back;
    if (listen) {
        input->onInputChanged().Add(this, &LegalTextWindowBehavior::OnInputChanged);
        if (back)
            back->performed.Add(this, &LegalTextWindowBehavior::OnBack);
    } else {
        input->onInputChanged().Remove(this, &LegalTextWindowBehavior::OnInputChanged);
        if (back)
            back->performed.Remove(this, &LegalTextWindowBehavior::OnBack);
    }
    // Set last, so that without an input manager the flag keeps its old value and a later call can
    // try again.
    listening = listen;
}

} // namespace Quellhorn::Meta::Windows
