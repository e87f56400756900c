#pragma once

#include "core/input/IInputManager.h"
#include "run/shell/GameController.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace Quellhorn::Engine {
class Button;
class CanvasGroup;
class Component;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core {
class StageSave;
}

namespace Quellhorn::Core::UI {

// What the run's windows (pause, stage complete, stage failed) share: they fade in real time,
// because the game's clock is stopped behind them, and they follow the input service's change of
// input kind to keep a button selected for the keyboard and the gamepad.

// Fades `group` to `alpha` over `duration` seconds of real time in place of the fade held in `fade`,
// then runs `onFinish` (may be empty); without a group `onFinish` runs at once.
void FadeInRealTime(std::shared_ptr<Easing::IEasingCoroutine>& fade, Engine::CanvasGroup* group, float alpha,
                    float duration, std::function<void()> onFinish = {});

// Starts `group` clear and fades it in fully as above.
void FadeInFromClear(std::shared_ptr<Easing::IEasingCoroutine>& fade, Engine::CanvasGroup* group,
                     float duration, std::function<void()> onFinish = {});

// Fades `window`'s `group` out as above, then deactivates the window's object and runs `onFinish`.
void FadeOutThenDeactivate(std::shared_ptr<Easing::IEasingCoroutine>& fade, Engine::Component& window,
                           Engine::CanvasGroup* group, float duration, std::function<void()> onFinish);

// Runs the game's clock again as a window that stopped it closes, unless the run has ended in the
// meantime (the hero's defeat comes half a second of real time after the health ran out, so it can
// land while a window is open, and its screen keeps time stopped). `stageSave` may be null.
void ResumeTimeUnlessTheRunEnded(const StageSave* stageSave);

// Keeps the keyboard and gamepad focus on a usable button of a shown window: unless the selected
// object is one of `buttons` that is shown and usable, the first of them that is becomes selected
// (none when none is). Returns the selected button, or null.
Engine::Button* SelectFirstUsableUnlessOneIs(std::initializer_list<Engine::Button*> buttons);

// Subscribes `window`'s `handler` to the change of input kind, or takes it off; `listening` holds the
// state, so a repeated call changes nothing. Without an input service nothing changes.
template <class W>
void ListenToInputChanges(W& window, void (W::*handler)(Input::InputType, Input::InputType), bool listen,
                          bool& listening) {
    if (listen == listening)
        return;
    Input::IInputManager* input = GameController::InputManager();
    if (!input)
        return;
    if (listen)
        input->onInputChanged().Add(&window, handler);
    else
        input->onInputChanged().Remove(&window, handler);
    listening = listen;
}

} // namespace Quellhorn::Core::UI
