#pragma once

#include "core/easing/IEasingCoroutine.h"
#include "core/input/InputType.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quellhorn::Engine {
class Button;
class GameObject;
class Label;
class RectTransform;
class Sprite;
class UiImage;
struct InputActionContext;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {
class PurchasedCondition;
struct StageData;
struct StagesDatabase;
class StageSave;
} // namespace Quellhorn::Core

namespace Quellhorn::Core::Currency {
class CurrencySave;
}

namespace Quellhorn::Core::UI {
class ScalingLabelBehavior;
}

namespace Quellhorn::Meta::Session {
enum class DifficultyTier : int32_t;
}

namespace Quellhorn::Meta::Lobby {

class LobbyInfoPopup;

// The main menu's central window: it shows one stage at a time (name, number, icon, lock, runs
// started, price), steps through the stage list with its arrows, opens the stages whose unlock
// rules hold, sells the stages that have a price, and starts a campaign run on the selected
// stage. On the first main menu after the process started it offers to continue a run that was
// interrupted. The shown stage follows the "Stage" record's selection: every change of it redraws
// the window. A run start (fresh or continued) is taken once; later presses wait for the scene
// change already under way.
class LobbyWindowBehavior : public Engine::Component {
public:
    // Starts after the shell, whose start initialises the "Stage" record's stage list.
    static constexpr int ExecutionOrder = 10;
    // The shown stage's number: "Stage {0}" filled with its index + 1.
    static constexpr const char* STAGE_NUMBER_FORMAT = "Stage {0}";
    // Seconds the dismissed continue offer takes to fade and slide away.
    static constexpr float CONTINUE_HIDE_DURATION = 0.3f;

    // Design-time: the stage list; lives as long as the lobby.
    std::shared_ptr<const Core::StagesDatabase> stagesDatabase;
    // Design-time: the shown stage's icon and the lock over it.
    Engine::Ref<Engine::UiImage> stageIcon;
    Engine::Ref<Engine::UiImage> lockImage;
    // Design-time: the shown stage's name and number.
    Engine::Ref<Engine::Label> stageLabel;
    Engine::Ref<Engine::Label> stageNumberLabel;
    // Design-time: the play button (start or buy) and the stepping arrows.
    Engine::Ref<Engine::Button> playButton;
    // Design-time: the side windows' buttons; each may be absent.
    Engine::Ref<Engine::Button> upgradesButton;
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::Button> charactersButton;
    Engine::Ref<Engine::Button> leftButton;
    Engine::Ref<Engine::Button> rightButton;
    // Design-time: the play button's looks; sprites live for the whole process.
    const Engine::Sprite* playButtonEnabledSprite = nullptr;
    const Engine::Sprite* playButtonDisabledSprite = nullptr;
    // Design-time: the play button's caption.
    Engine::Ref<Engine::GameObject> playText;
    // Design-time: the price with the currency's icon on the play button; may be absent.
    Engine::Ref<Core::UI::ScalingLabelBehavior> purchaseLabel;
    // Design-time: the runs started on the shown stage, "{0}" filled with the count.
    std::string attemptsFormat = "Attempts Made: {0}";
    // Design-time: the label of the runs started; may be absent.
    Engine::Ref<Engine::Label> attemptsText;
    // Design-time: the continue offer's dimming and its popup, with its two buttons.
    Engine::Ref<Engine::UiImage> continueBackgroundImage;
    Engine::Ref<Engine::RectTransform> contituePopupRect;
    Engine::Ref<Engine::Button> confirmButton;
    Engine::Ref<Engine::Button> cancelButton;
    // Design-time: the button that opens the unlock description, and its bubble; each may be absent.
    Engine::Ref<Engine::Button> infoButton;
    Engine::Ref<LobbyInfoPopup> infoPopup;
    // The "Stage" record, fetched at start; kept for the lobby's life.
    std::shared_ptr<Core::StageSave> save;

    // The shown stage's purchase rule, or null; valid while the stage list lives.
    const Core::PurchasedCondition* PurchaseCondition() const { return purchaseCondition; }
    // The bank record of that price's currency, or none.
    const std::shared_ptr<Core::Currency::CurrencySave>& PurchaseCurrency() const { return purchaseCurrency; }

    // Connects the play, arrow, confirm, cancel and info buttons.
    void OnCreate() override;
    // Opens the stages whose rules hold, then shows the continue offer or the last open stage.
    void OnStart() override;
    // Lets go of the record, the input service and the currency.
    void OnDestroy() override;

    // Adds each side window's action to its button (a missing button is skipped).
    virtual void Init(std::function<void()> onUpgradesButtonClicked,
                      std::function<void()> onSettingsButtonClicked,
                      std::function<void()> onCharactersButtonClicked);
    // Shows the lobby; the play button takes the focus on the next frame.
    virtual void Open();
    // Hides the lobby and stops listening to the input service and the currency.
    virtual void Close();
    // The play button on an open stage: a campaign run on the selected stage.
    virtual void StartStage();
    // The mode panel's starts: a daily run (scored or not) and an endless run at `difficulty`, both
    // on the selected stage, which need not be open.
    virtual void StartDailyChallenge(bool scoredAttempt);
    virtual void StartEndlessRun(Meta::Session::DifficultyTier difficulty);
    // The arrows: the next or the previous stage of the list; nothing past either end.
    virtual void IncremenSelectedStageId();
    virtual void DecrementSelectedStageId();
    // The continue offer's buttons: resume the interrupted run, or drop it.
    virtual void ConfirmButtonClicked();
    virtual void CancelButtonClicked();
    // The info button: opens the shown stage's unlock description, or closes it.
    virtual void InfoButtonClicked();
    // True while the continue offer is shown.
    bool IsContinueOfferShown() const;

protected:
    // The price's bank amount changed to `amount`: re-tests whether the play button can buy.
    virtual void OnCurrencyAmountChanged(int32_t amount);
    // Shows the stage at `stageId`.
    virtual void InitStage(int32_t stageId);
    // The looks of a locked stage (lock, price or caption, info button) and of an open one.
    virtual void InitLockedStage(const Core::StageData& stage);
    virtual void InitUnlockedStage(const Core::StageData& stage);
    // Buys the shown stage while its price is shown, else starts its run.
    virtual void OnPlayButtonClicked();
    // Pays the shown stage's price from the bank and opens it; nothing when the bank is short.
    virtual void PurchaseStage();
    // The highest index of an open stage, scanning down from the last; 0 when none is open.
    virtual int GetLastUnlockedStageId();
    // Opens the first stage; a fresh save has nothing else to play.
    virtual void CheckFirstStageUnlockStatus();
    // Opens stages pass after pass until a pass opens none, so chains open in one go.
    virtual void TryUnlockStages();
    // Opens `stage` (at `index`) when one of its rules holds; true when it was opened.
    virtual bool CheckStageUnlockStatus(const Core::StageData& stage, int index);
    // The "Settings" action: what a click on the settings button does.
    virtual void OnSettingsInputClicked(const Engine::InputActionContext& context);
    // Leaving the on-screen stick gives the focus back to the offer's or the lobby's main button.
    virtual void OnInputChanged(Core::Input::InputType previous, Core::Input::InputType current);

private:
    // Whether the bank holds the shown stage's price.
    bool CanAffordPurchase() const;
    // The play button interactable with its enabled look, or inert with the disabled one.
    void SetPlayButtonEnabled(bool enabled);
    void ListenToCurrency(std::shared_ptr<Core::Currency::CurrencySave> currency);
    void ListenToInput(bool listen);
    void Select(const Engine::Ref<Engine::Button>& button);
    // Down from either arrow reaches the info button while it is shown.
    void LeadArrowsDownToInfo();
    // Fills the record's run fields for a fresh run, counts the attempt and changes scene.
    void BeginFreshRun();
    // The handler of the record's selection changes.
    void OnSelectedStageChanged(int32_t index);

    const Core::PurchasedCondition* purchaseCondition = nullptr;
    std::shared_ptr<Core::Currency::CurrencySave> purchaseCurrency;
    bool listeningToInput = false;
    bool listeningToSelection = false;
    // Set by the first run start: the scene change is under way.
    bool starting = false;
    std::shared_ptr<Core::Easing::IEasingCoroutine> nextFrame;
    std::shared_ptr<Core::Easing::IEasingCoroutine> backgroundFade;
    std::shared_ptr<Core::Easing::IEasingCoroutine> popupSlide;
};

} // namespace Quellhorn::Meta::Lobby
