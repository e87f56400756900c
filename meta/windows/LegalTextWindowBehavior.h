#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace Quellhorn::Engine {
class Button;
class Label;
class ScrollView;
struct InputActionContext;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Windows {

// A window over the settings that shows one legal text in a scroll area, with a back button. While
// open, the "Back" action and a change of input device reach it.
class LegalTextWindowBehavior : public Engine::Component {
public:
    // Design-time: the text, the scroll area (may be absent) and the back button.
    Engine::Ref<Engine::Label> bodyText;
    Engine::Ref<Engine::ScrollView> scrollRect;
    Engine::Ref<Engine::Button> backButton;

    // Keeps `onBackClicked` as what the back button and the "Back" action do.
    void Init(std::function<void()> onBackClicked);
    // Shows `title` in bold over `body`, scrolled to the top; the back button is selected next frame.
    void Open(const std::string& title, const std::string& body);
    // Hides the window and drops its input subscriptions.
    void Close();

    void OnDestroy() override;

private:
    void OnBack(const Engine::InputActionContext& context);
    void OnInputChanged(Core::Input::InputType previous, Core::Input::InputType current);
    void SelectBack();
    void SelectBackNextFrame();
    void Listen(bool listen);

    std::function<void()> onBack;
    std::shared_ptr<Core::Easing::IEasingCoroutine> nextFrame;
    bool listening = false;
};

} // namespace Quellhorn::Meta::Windows
