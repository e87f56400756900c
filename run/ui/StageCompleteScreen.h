#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quellhorn::Engine {
class Button;
class Canvas;
class CanvasGroup;
class Label;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::UI {

// The victory screen: the run summary and the one way on, back to the lobby. The run controller
// shows it when the stage timeline has ended and time has stopped, so it fades over 0.3 s of real
// time; its button stays selected for keyboard and gamepad play.
class StageCompleteScreen : public Engine::Component {
public:
    // The length of the fades, in seconds of real time.
    static constexpr float FADE_DURATION = 0.3f;
    // The name hash of the sound played when the screen shows.
    static const int32_t STAGE_COMPLETE_HASH;

    // Design-time: the group whose opacity fades the screen.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Design-time: back to the lobby.
    Engine::Ref<Engine::Button> button;
    // Design-time: the label of the run summary, or none.
    Engine::Ref<Engine::Label> statsText;

    // Shows the screen and fades it in; `onFinish` (may be empty) runs when the fade has ended.
    void Show(std::function<void()> onFinish = {});
    // Fades the screen out, then deactivates it and runs `onFinish` (may be empty).
    void Hide(std::function<void()> onFinish = {});

    // The canvas the screen is drawn on (its own or its nearest parent's), or null.
    Engine::Canvas* canvas() const { return ownCanvas.Get(); }

    // Takes the canvas and connects the button.
    void OnCreate() override;
    // Lets go of the input kind's changes.
    void OnDestroy() override;

private:
    void OnButtonClicked();
    void OnInputChanged(Input::InputType previous, Input::InputType next);
    void Select();
    void ListenToInputChanges(bool listen);

    bool listeningToInput = false;
    // True from the button's press on: the way back is taken once.
    bool leaving = false;
    Engine::Ref<Engine::Canvas> ownCanvas;
    std::shared_ptr<Easing::IEasingCoroutine> fade;
};

} // namespace Quellhorn::Core::UI
