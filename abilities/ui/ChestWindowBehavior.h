#pragma once

#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Quellhorn::Engine {
class AudioSource;
class Button;
class CanvasGroup;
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
}

namespace Quellhorn::Core::UI::Chest {

class ChestCoinsParticleBehavior;
class ChestLineBehavior;
class ChestPictureBehavior;

// The window of an opened chest. The ability manager has already stopped game time and granted the
// rewards when the window opens; the window reveals them, one reel line per reward (icons of what
// the chest could have given scroll past until the reward stops on the line, each line in its
// tier's colour and pitch), opens the chest picture, counts up the chest's coins with coins
// springing from it, and waits for its take button, which pays the coins into the run's amount.
// The music fades out while it is open. Closing it restarts game time. Everything it animates runs
// on real time. A press on the background skips the reveal. The in-run screen opens it and hears
// of its closing through `OnClosed`.
class ChestWindowBehavior : public Engine::Component {
public:
    // Real seconds of the slides in and out, of the take button's fade and of the coins' lead-in.
    static constexpr float SLIDE_DURATION = 0.3f;
    static constexpr float TAKE_FADE_DURATION = 0.3f;
    static constexpr float COINS_LEAD_IN = 0.8f;
    // Real seconds of the music's fades, and before a line starts turning.
    static constexpr float MUSIC_FADE_DURATION = 0.3f;
    static constexpr float LINE_START_DELAY = 0.95f;

    // Design-time: the sliding window and where it rests when open and when closed.
    Engine::Ref<Engine::RectTransform> windowRect;
    Engine::Vector2 openedPosition{0, 0};
    Engine::Vector2 closedPosition{0, 2400};
    // Design-time: the counting coin label, the chest picture and the coins springing from it;
    // each may be empty.
    Engine::Ref<Engine::Label> coinsLabel;
    Engine::Ref<ChestPictureBehavior> chestAnimator;
    Engine::Ref<ChestCoinsParticleBehavior> coinsParticle;
    // Design-time: the reel lines, at least five.
    std::vector<Engine::Ref<ChestLineBehavior>> lines;
    // Design-time: the full-window button that skips the reveal, and the take button with its group.
    Engine::Ref<Engine::Button> backgroundButton;
    Engine::Ref<Engine::Button> takeButton;
    Engine::Ref<Engine::CanvasGroup> takeButtonCanvasGroup;
    // Design-time: the currency paid, and its amount: base + tier × tier amount + a random part
    // below the random amount.
    std::string rewardCurrencyId;
    int baseRewardAmount = 100;
    int tierRewardAmount = 50;
    int randomRewardAmount = 50;
    // Design-time real seconds until the first line stops, and between two lines' stops.
    float linesAnimationDuration = 5;
    float abilityAppearDelay = 0.5f;
    // Design-time: each line's colour and pitch at each tier (one, three and five rewards); a line
    // past its array's end is white and at pitch 1.
    std::vector<Engine::Color> colorsTier1{Engine::Color::White()};
    std::vector<Engine::Color> colorsTier2{Engine::Color::White()};
    std::vector<Engine::Color> colorsTier3{Engine::Color::White()};
    std::vector<float> pitchTier1{1};
    std::vector<float> pitchTier2{1, 1.1f, 1.2f};
    std::vector<float> pitchTier3{1, 1.1f, 1.2f, 1.3f, 1.4f};

    // Design-time: the turns of the run's windows, told when the window opens and closes and
    // deciding when time runs again; empty, the window restarts time itself as it closes.
    Engine::Ref<RunWindowTurns> turns;

    // Raised after the closing slide, before the next window's turn.
    Engine::Event<> OnClosed;

    // True from `OpenWindow` until the closing slide has ended.
    bool IsOpen() const { return isOpen; }
    // True while the lines turn and the coins count.
    bool IsAnimationPlaying() const { return animationPlaying; }
    // Real seconds of the running sound's fade when the reveal is skipped.
    static constexpr float SOUND_FADE_DURATION = 0.2f;

    // The coins the take button pays.
    int CoinsReward() const { return coinsReward; }
    // The lines on show, in order; valid for the current call.
    std::vector<ChestLineBehavior*> ActiveLines() const;

    // Connects the buttons and parks the window; called once, also by the first `OpenWindow`.
    void Init();
    // Reveals `selectedAbilities` (records owned by the catalogue, tier 0, 1 or 2 for one, three
    // or five) and counts up the coins; false, with nothing changed, while the window is open.
    bool OpenWindow(int tierId, const std::vector<Abilities::AbilityData*>& availableAbilities,
                    const std::vector<Abilities::AbilityData*>& selectedAbilities);
    // The take button: pays the coins and closes; refused while the reveal runs.
    void TakeButton();
    // The background button: ends the reveal at once.
    void SkipAnimationButton();
    // Slides the window away; time restarts and `OnClosed` is raised when the slide ends.
    void CloseWindow();

    // Stops the routines and lets go of the input kind's changes.
    void OnDestroy() override;

private:
    void CountCoins(float duration);
    void FinishCounting();
    void ShowTakeButton(bool fade);
    void FinishClosing();
    void Select(Engine::Button* button);
    void OnInputChanged(Input::InputType previous, Input::InputType current);
    void ListenToInputChanges(bool listen);
    void FadeMusic(float volume);

    std::shared_ptr<StageSave> stageSave;
    std::shared_ptr<Easing::IEasingCoroutine> musicFade;
    float cacheMusicVolume = 1;
    std::shared_ptr<Easing::IEasingCoroutine> slide;
    std::shared_ptr<Easing::IEasingCoroutine> coins;
    std::shared_ptr<Easing::IEasingCoroutine> takeFade;
    std::shared_ptr<Easing::IEasingCoroutine> soundFade;
    Engine::Ref<Engine::AudioSource> chestSound;
    // The three tiers' colour and pitch arrays, in tier order, built at creation.
    std::vector<const std::vector<Engine::Color>*> colorTiers;
    std::vector<const std::vector<float>*> pitchTiers;
    int coinsReward = 0;
    bool initialised = false;
    bool isOpen = false;
    bool closing = false;
    bool animationPlaying = false;
    bool takeUsable = false;
    bool listeningToInput = false;
    bool turnTaken = false;
};

} // namespace Quellhorn::Core::UI::Chest
