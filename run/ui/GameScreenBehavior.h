#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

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
class PauseKeyBehavior;
class PauseWindowBehavior;
} // namespace Quellhorn::Core::UI

namespace Quellhorn::Core::Abilities {
class AbilityData;
}

namespace Quellhorn::Core::Abilities::UI {
class AbilitiesIndicatorsListBehavior;
class AbilitiesWindowBehavior;
} // namespace Quellhorn::Core::Abilities::UI

namespace Quellhorn::Core::UI::Chest {
class ChestWindowBehavior;
}

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core {

class BossfightHealthbarBehavior;
namespace Enemy {
class EnemyBehavior;
struct BossfightData;
} // namespace Enemy

// The in-run screen over the field: the top bar (experience, level, stage time), the pause button,
// the boss-fight warning banner and the boss health bar. Its pause button opens the pause window,
// hiding the on-screen stick and dimming the field until the window closes; the run's pause key (the
// input service's "Settings") opens it through the same path. It also opens the level-up window
// and the chest window for the ability manager, the level-up window with the rows of owned abilities
// beside it, and lets go of the pause key while either window is open. The run controller hides the screen at
// a run's end and shows it again at a revive.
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
    // The boss health bar, inactive outside boss fights.
    Engine::Ref<BossfightHealthbarBehavior> bossHealthbar;
    // The level-up and weapon-choice window; while empty nothing is offered on screen.
    Engine::Ref<Abilities::UI::AbilitiesWindowBehavior> abilitiesWindow;
    // The rows of owned abilities shown beside the window.
    std::vector<Engine::Ref<Abilities::UI::AbilitiesIndicatorsListBehavior>> abilitiesLists;
    // The chest window; while empty chests show nothing.
    Engine::Ref<UI::Chest::ChestWindowBehavior> chestWindow;
    // The run's pause key, let go while the level-up or the chest window is open.
    Engine::Ref<UI::PauseKeyBehavior> pauseKey;

    // Real seconds between the window's opening and the rows' showing.
    static constexpr float ROWS_DELAY = 0.2f;

    // The level-up and weapon-choice window, or null.
    Abilities::UI::AbilitiesWindowBehavior* AbilitiesWindow() const;
    // Opens the window with `abilities` (owned by the catalogue) in level-up mode or weapon-choice
    // mode; false, with nothing shown, without a window.
    bool ShowAbilitiesPanel(const std::vector<Abilities::AbilityData*>& abilities, bool isLevelUp);
    // Opens the chest window with a chest's tier and records (owned by the catalogue); false, with
    // nothing shown, without a window or while it is open.
    bool ShowChestWindow(int tierId, const std::vector<Abilities::AbilityData*>& availableAbilities,
                         const std::vector<Abilities::AbilityData*>& selectedAbilities);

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
    // Shows the boss health bar full, with `data`'s name (none for null), fading it in.
    void ShowBossHealthBar(const Enemy::BossfightData* data = nullptr);
    // The boss health bar follows `boss`.
    void LinkBossToHealthbar(Enemy::EnemyBehavior* boss);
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
    // Listens to the pause window's closing and readies the level-up and chest windows.
    void OnStart() override;
    // Stops listening to the pause and chest windows.
    void OnDestroy() override;

private:
    void OnAbilitiesPanelStartedClosing();
    void OnAbilitiesPanelClosed();
    void OnChestWindowClosed();

    Engine::Ref<Engine::Canvas> canvas;
    std::shared_ptr<Easing::IEasingCoroutine> rowsDelay;
    std::shared_ptr<Easing::IEasingCoroutine> warningFade;
    std::shared_ptr<Easing::IEasingCoroutine> topFade;
};

} // namespace Quellhorn::Core
