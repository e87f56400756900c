#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <memory>

namespace Quellhorn::Engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Input {
class JoystickBehavior;
}

namespace Quellhorn::Core::UI {
class BackgroundTintUI;
class PauseWindowBehavior;
} // namespace Quellhorn::Core::UI

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core {

// The in-run screen over the field: the top bar (experience, level, stage time), the pause button,
// the boss-fight warning banner and the boss health bar. Its pause button opens the pause window,
// hiding the on-screen stick and dimming the field until the window closes; the pause key (the
// input service's "Settings") is the run's pause key's, which opens the same window. The run
// controller hides the screen at a run's end and shows it again at a revive.
class GameScreenBehavior : public Engine::Component {
public:
    // Game seconds of the warning's and the top bar's fades.
    static constexpr float FADE_DURATION = 0.3f;

    // Design-time references; any may be empty.
    // The dimming behind windows.
    Engine::Ref<UI::BackgroundTintUI> blackgroundTint;
    // The on-screen stick, hidden while the game is paused.
    Engine::Ref<Input::JoystickBehavior> joystick;
    // The top bar, faded out during a boss fight's warning and back in when the fight ends.
    Engine::Ref<Engine::CanvasGroup> topUI;
    Engine::Ref<Engine::Button> pauseButton;
    // The pause window; while empty the pause button opens nothing.
    Engine::Ref<UI::PauseWindowBehavior> pauseWindow;
    // The banner shown before a boss fight, inactive otherwise.
    Engine::Ref<Engine::CanvasGroup> bossfightWarning;
    // The boss health bar's object, inactive outside boss fights.
    Engine::Ref<Engine::GameObject> bossHealthbar;

    // Enables the canvas, then runs `onFinish` when given.
    void Show(const std::function<void()>& onFinish = {});
    // Disables the canvas, then runs `onFinish` when given.
    void Hide(const std::function<void()>& onFinish = {});
    // True while the canvas is enabled.
    bool IsShown() const;

    // Activates the boss warning and fades it in from nothing.
    void ShowBossfightWarning();
    // Fades the boss warning out (deactivating it at the end) and the top bar with it.
    void HideBossFightWarning();
    // Shows the boss health bar.
    void ShowBossHealthBar();
    // Hides the boss health bar and fades the top bar back in.
    void HideBossHealthbar();

    // The pause button's press: the click sound, the stick hidden, the dimming shown and the
    // window opened. Does nothing without a pause window or while it is open.
    void OnPauseButtonClicked();
    // The pause window has started closing: the dimming goes.
    void OnPauseWindowStartedClosing();
    // The pause window has closed: the stick comes back when it is the active input.
    void OnPauseWindowClosed();

    // Takes the canvas and listens to the pause button.
    void OnCreate() override;
    // Listens to the pause window's closing.
    void OnStart() override;
    // Stops listening to the pause window.
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Canvas> canvas;
    std::shared_ptr<Easing::IEasingCoroutine> warningFade;
    std::shared_ptr<Easing::IEasingCoroutine> topFade;
};

} // namespace Quellhorn::Core
