#pragma once

#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class Button;
class GameObject;
class Label;
class RectTransform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {
class StageSave;
}

namespace Quellhorn::Core::UI {
class RunWindowTurns;
}

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {
class AbilityData;
class AbilityManager;
} // namespace Quellhorn::Core::Abilities

namespace Quellhorn::Core::Abilities::UI {

class AbilityCardBehavior;

// The window of ability choices: at a level-up it shows up to three cards with the reroll and
// banish buttons, at the start of an unarmed run the choice of a starting weapon. It stops game
// time from `Show` until its panel has slid away again (the slides run in real time), keeps the
// first card selected for the keyboard and the gamepad, and turns the player's pick into a new
// ability or a level of an owned one through the ability manager, which also decides what a
// reroll or a banish may do. The cards are made once and reused for every offer. The in-run
// screen opens the window and hears of its closing through `onPanelStartedClosing` and
// `onPanelClosed`.
class AbilitiesWindowBehavior : public Engine::Component {
public:
    // Real seconds of the panel's slide in and out.
    static constexpr float SLIDE_DURATION = 0.3f;
    // Cards made when the window is initialised.
    static constexpr int CARDS_POOL_SIZE = 3;

    // Design-time: the heading of level-up mode and the one of weapon-choice mode.
    Engine::Ref<Engine::GameObject> levelUpTextObject;
    Engine::Ref<Engine::GameObject> weaponSelectTextObject;
    // Design-time: the sliding panel; its anchored position at `Init` is where it is shown.
    Engine::Ref<Engine::RectTransform> panelRect;
    // Design-time: where the panel is parked while hidden, in its parent's units.
    Engine::Vector2 panelHiddenPosition{0, 2000};
    // Design-time: makes one card as a child of the holder.
    std::function<AbilityCardBehavior&(Engine::RectTransform& holder)> cardTemplate;
    // Design-time: the rectangle the cards are laid out in, in order.
    Engine::Ref<Engine::RectTransform> abilitiesHolder;
    // Design-time, each may be empty: the reroll and banish buttons and their labels.
    Engine::Ref<Engine::Button> rerollButton;
    Engine::Ref<Engine::Button> banishButton;
    Engine::Ref<Engine::Label> rerollLabel;
    Engine::Ref<Engine::Label> banishLabel;
    // Design-time: the manager the picks go to; empty means the run's.
    Engine::Ref<AbilityManager> abilityManager;
    // Design-time: the turns of the run's windows, told when the window opens and closes and
    // deciding when time runs again; empty, the window restarts time itself as it closes.
    Engine::Ref<Core::UI::RunWindowTurns> turns;

    // Called when the panel starts sliding away, and when it has gone and time runs again.
    std::function<void()> onPanelStartedClosing;
    std::function<void()> onPanelClosed;

    // True from `Show` until the hiding slide has ended.
    bool IsOpen() const { return isOpen; }
    // True from `Hide` until the hiding slide has ended.
    bool IsClosing() const { return closing; }
    // Level-up mode (true) or weapon-choice mode (false), as last shown.
    bool IsLevelUpPanel() const { return isLevelUpPanel; }
    // True while the next card pressed is banished instead of taken.
    bool BanishModeActive() const { return banishModeActive; }
    // The cards on show, in order; valid for the current call.
    std::vector<AbilityCardBehavior*> Cards() const;

    // Makes the cards, parks the panel and connects the buttons; called once by the in-run screen.
    void Init();
    // Puts one card per record (owned by the catalogue) on show, in order.
    void SetData(const std::vector<AbilityData*>& abilities);
    // Stops game time and slides the panel in, in level-up mode or weapon-choice mode.
    void Show(bool isLevelUp);
    // Slides the panel away; time restarts and the cards go when the slide ends.
    void Hide();
    // Shows, labels and enables the reroll and banish buttons from what the run still allows.
    void RefreshActionButtons();
    // The reroll button: a fresh offer when the manager grants one.
    void OnRerollClicked();
    // The banish button: enters or leaves banish mode while the run's banish is unspent.
    void OnBanishClicked();
    // A card's press: banishes it in banish mode, else takes it and hides the window.
    void OnAbilitySelected(AbilityData& data);

    // Lets go of the input kind's changes and stops the slides.
    void OnDestroy() override;

private:
    AbilityManager* Manager() const;
    AbilityCardBehavior& TakeCard();
    void ReturnCards();
    void ShowCards(float firstDelay, float step);
    void SetUpNavigationNextFrame();
    void SetUpNavigation();
    void SelectFirstCard();
    void FinishHiding();
    void OnInputChanged(Input::InputType previous, Input::InputType current);
    void ListenToInputChanges(bool listen);

    std::vector<Engine::Ref<AbilityCardBehavior>> cardsPool;
    std::vector<Engine::Ref<AbilityCardBehavior>> cards;
    std::shared_ptr<StageSave> stageSave;
    Engine::Vector2 panelPosition{};
    bool initialised = false;
    bool isOpen = false;
    bool closing = false;
    bool banishModeActive = false;
    bool isLevelUpPanel = true;
    bool listeningToInput = false;
    bool turnTaken = false;
    std::shared_ptr<Easing::IEasingCoroutine> slide;
    std::shared_ptr<Easing::IEasingCoroutine> nextFrame;
};

} // namespace Quellhorn::Core::Abilities::UI
