/*
 * Directs the whole chest reveal, from sliding in to paying out. Opening fixes the coin reward,
 * launches one line per reward and starts the coin count; the end of the count, or a press on the
 * background, brings up the take button, which pays and closes. Three flags steer this: isOpen
 * lasts until the closing slide is over, closing marks that slide, and animationPlaying marks the
 * reveal that can be skipped. Delayed callbacks check the window and mostly these flags too, since
 * the state may have changed before they run.
 */
#include "abilities/ui/ChestWindowBehavior.h"

#include "abilities/AbilityData.h"
#include "abilities/ui/ChestCoinsParticleBehavior.h"
#include "abilities/ui/ChestLineBehavior.h"
#include "abilities/ui/ChestPictureBehavior.h"
#include "core/audio/AudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/easing/EasingType.h"
#include "core/save/ISaveManager.h"
#include "core/save/NameHash.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "meta/relics/RelicsManager.h"
#include "run/shell/GameController.h"
#include "run/stage/StageSave.h"
#include "run/ui/RunWindowFades.h"
#include "run/ui/RunWindowTurns.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quellhorn::Core::UI::Chest {

using Easing::EasingExtensions;

namespace {

const int32_t WINDOW_POPUP_HASH = Save::NameHash("Chest Window Popup");
const int32_t IN_PROGRESS_HASH = Save::NameHash("Chest In Progress");

// Returns the source that plays, so the caller can fade it later, or null when there is no audio
// manager.
Engine::AudioSource* PlaySound(int32_t hash) {
    Audio::IAudioManager* audio = GameController::AudioManager();
    return audio ? audio->PlaySound(hash, 1, 1) : nullptr;
}

} // namespace

// Lines left without a reward were deactivated on opening, so filtering on the active state keeps
// a skip from finishing them.
std::vector<ChestLineBehavior*> ChestWindowBehavior::ActiveLines() const {
    std::vector<ChestLineBehavior*> shown;
    for (const Engine::Ref<ChestLineBehavior>& line : lines)
        if (ChestLineBehavior* alive = line.Get(); alive && alive->gameObject().activeSelf())
            shown.push_back(alive);
    return shown;
}

// Called on every opening but does its work once. Adding the click handlers again would make one
// press run them several times.
void ChestWindowBehavior::Init() {
    if (initialised)
        return;
    initialised = true;
    // The tables point at the members rather than copying them, so a tier number can index its
    // colours and pitches directly.
    colorTiers = {&colorsTier1, &colorsTier2, &colorsTier3};
    pitchTiers = {&pitchTier1, &pitchTier2, &pitchTier3};
    if (backgroundButton)
        backgroundButton->onClick.Add(this, &ChestWindowBehavior::SkipAnimationButton);
    if (takeButton) {
        takeButton->onClick.Add(this, &ChestWindowBehavior::TakeButton);
        takeButton->SetInteractable(false);
    }
    if (Save::ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(StageSave::SAVE_NAME);
    if (windowRect)
        windowRect->SetAnchoredPosition(closedPosition);
}

// Returns false and changes nothing while a reveal is on show. That includes the closing slide,
// because isOpen is cleared only when the slide has finished.
bool ChestWindowBehavior::OpenWindow(int tierId,
                                     const std::vector<Abilities::AbilityData*>& availableAbilities,
                                     const std::vector<Abilities::AbilityData*>& selectedAbilities) {
    // The rewards of a second chest are already granted by the manager; the reveal on show is kept.
    if (isOpen)
        return false;
    Init();
    isOpen = true;
    closing = false;
    // One Opened call is matched by one Closed call in FinishClosing, and turnTaken remembers that
    // the second is still due.
    if (turns && !turnTaken) {
        turnTaken = true;
        turns->Opened();
    }
    // The tier indexes three-entry tables below, so -1 becomes 0 and 5 becomes 2.
    tierId = std::clamp(tierId, 0, 2);
    if (Engine::AudioSource* music = GameController::Music()) {
        // A chest opened while the last one's music still fades back keeps the volume it knew.
        if (!EasingExtensions::ExistsAndActive(musicFade))
            cacheMusicVolume = music->volume();
        FadeMusic(0);
    }
    gameObject().SetActive(true);
    // The picture ignores the normal open trigger while it is already open, so it must be shut
    // before each new reveal.
    if (ChestPictureBehavior* picture = chestAnimator.Get())
        picture->Close();
    if (backgroundButton) {
        backgroundButton->gameObject().SetActive(true);
        Select(backgroundButton.Get());
    }

    EasingExtensions::StopIfExists(slide);
    if (windowRect) {
        windowRect->SetAnchoredPosition(closedPosition);
        Engine::Ref<ChestWindowBehavior> self = this;
        slide = EasingExtensions::DoAnchorPosition(*windowRect, openedPosition, SLIDE_DURATION)
                    ->SetEasing(Easing::EasingType::SineOut)
                    ->SetUnscaledTime(true)
                    ->SetOnFinish([self] {
                        // The chest springs open only once the window has arrived. After a skip
                        // during the slide the flag is false, and the chest has already been
                        // forced open.
                        if (ChestWindowBehavior* window = self.Get(); window && window->animationPlaying)
                            if (ChestPictureBehavior* picture = window->chestAnimator.Get())
                                picture->SetTrigger(ChestPictureBehavior::OpenTrigger());
                    });
    }

    const std::vector<Engine::Color>& colors = *colorTiers[static_cast<size_t>(tierId)];
    const std::vector<float>& pitches = *pitchTiers[static_cast<size_t>(tierId)];
    for (size_t i = 0; i < lines.size(); ++i) {
        ChestLineBehavior* line = lines[i].Get();
        if (!line)
            continue;
        // Lines pair with rewards by index. A line beyond the list, or one with a null reward, is
        // switched off.
        Abilities::AbilityData* reward = i < selectedAbilities.size() ? selectedAbilities[i] : nullptr;
        if (!reward) {
            line->gameObject().SetActive(false);
            continue;
        }
        // Tiers may list fewer pitches or colours than there are lines; the rest use pitch 1 and
        // white.
        const float pitch = i < pitches.size() ? pitches[i] : 1.0f;
        const Engine::Color color = i < colors.size() ? colors[i] : Engine::Color::White();
        // Each line stops one appear delay after the one before. With a base of 3 seconds and a
        // delay of 0.5, three lines stop at 3, 3.5 and 4 seconds.
        line->Launch(availableAbilities, *reward,
                     linesAnimationDuration + abilityAppearDelay * static_cast<float>(i), LINE_START_DELAY,
                     color, pitch);
    }

    // The amount is settled once here, so the running count, the skipped count and the payment all
    // use the same number. With base 100 and tier step 50, tier 2 gives 200 plus the random part.
    coinsReward = baseRewardAmount + tierId * tierRewardAmount +
                  (randomRewardAmount > 0 ? Engine::Random::Range(0, randomRewardAmount) : 0);
    // The size becomes a float before 2 is taken away, so one reward gives -1 instead of wrapping
    // around. With base 3 and delay 0.5, three rewards count for 3.5 seconds and one reward for
    // 2.5; the lead-in comes on top.
    const float countDuration =
        linesAnimationDuration + abilityAppearDelay * (static_cast<float>(selectedAbilities.size()) - 2);
    // Has to be set before the lead-in timer and the slide finish, since both callbacks give up
    // when it is false.
    animationPlaying = true;
    takeUsable = false;
    if (takeButton) {
        takeButton->SetInteractable(false);
        takeButton->gameObject().SetActive(false);
    }
    // With few rewards and a long appear delay the duration can fall below zero, so it is held at
    // zero.
    CountCoins(std::max(0.0f, countDuration));
    ListenToInputChanges(true);
    PlaySound(WINDOW_POPUP_HASH);
    return true;
}

void ChestWindowBehavior::CountCoins(float duration) {
    EasingExtensions::StopIfExists(coins);
    if (coinsLabel)
        coinsLabel->SetText("0");
    if (ChestCoinsParticleBehavior* particle = coinsParticle.Get())
        particle->Show();
    Engine::Ref<ChestWindowBehavior> self = this;
    // The same handle holds first the lead-in timer and then the count that replaces it, so
    // stopping it cancels whichever stage is under way.
    coins = Easing::EasingManager::DoAfter(
        COINS_LEAD_IN,
        [self, duration] {
            ChestWindowBehavior* window = self.Get();
            if (!window || !window->animationPlaying)
                return;
            // The source is remembered so that a skip can fade it out.
            window->chestSound = PlaySound(IN_PROGRESS_HASH);
            if (ChestCoinsParticleBehavior* particle = window->coinsParticle.Get())
                particle->PlayParticle();
            window->coins =
                Easing::EasingManager::DoFloat(
                    0, 1, duration,
                    [self](float progress) {
                        // Rounding up makes the label leave zero at once: with a reward of 150,
                        // progress 0.01 gives 1.5 and shows 2. Full progress gives the reward
                        // itself.
                        ChestWindowBehavior* counting = self.Get();
                        if (counting && counting->coinsLabel)
                            counting->coinsLabel->SetText(std::to_string(static_cast<int>(
                                std::ceil(progress * static_cast<float>(counting->coinsReward)))));
                    })
                    ->SetEasing(Easing::EasingType::Linear)
                    ->SetUnscaledTime(true)
                    ->SetOnFinish([self] {
                        if (ChestWindowBehavior* counted = self.Get())
                            counted->FinishCounting();
                    });
        },
        true);
}

// The normal end of the reveal. The label is written once more from the stored reward, so the
// final figure does not depend on the last tween step.
void ChestWindowBehavior::FinishCounting() {
    if (!animationPlaying)
        return;
    animationPlaying = false;
    if (coinsLabel)
        coinsLabel->SetText(std::to_string(coinsReward));
    if (ChestCoinsParticleBehavior* particle = coinsParticle.Get())
        particle->StopParticle();
    ShowTakeButton(true);
}

void ChestWindowBehavior::ShowTakeButton(bool fade) {
    EasingExtensions::StopIfExists(takeFade);
    if (takeButton)
        takeButton->gameObject().SetActive(true);
    Engine::Ref<ChestWindowBehavior> self = this;
    // Shared by the instant and the faded path. It checks the state again because a faded button
    // may become ready only after the window has begun to close.
    auto usable = [self] {
        ChestWindowBehavior* window = self.Get();
        if (!window || !window->isOpen || window->closing)
            return;
        window->takeUsable = true;
        if (window->takeButton) {
            window->takeButton->SetInteractable(true);
            window->Select(window->takeButton.Get());
        }
    };
    // After a skip the button appears at full alpha and can be pressed straight away.
    if (!fade) {
        if (takeButtonCanvasGroup)
            takeButtonCanvasGroup->SetAlpha(1);
        usable();
        return;
    }
    FadeInFromClear(takeFade, takeButtonCanvasGroup.Get(), TAKE_FADE_DURATION, usable);
}

void ChestWindowBehavior::SkipAnimationButton() {
    if (!isOpen || closing || !animationPlaying)
        return;
    // Cleared first, so a slide that is still running will not fire the normal open trigger when
    // it arrives. The slide itself carries on.
    animationPlaying = false;
    // If the lead-in is still pending, this also keeps the progress sound and the coin fountain
    // from starting.
    EasingExtensions::StopIfExists(coins);
    if (ChestCoinsParticleBehavior* particle = coinsParticle.Get())
        particle->StopParticle();
    if (coinsLabel)
        coinsLabel->SetText(std::to_string(coinsReward));
    if (ChestPictureBehavior* picture = chestAnimator.Get())
        picture->SetTrigger(ChestPictureBehavior::ForceOpenTrigger());
    for (ChestLineBehavior* line : ActiveLines())
        line->ForceFinish();
    ShowTakeButton(false);
    if (Engine::AudioSource* sound = chestSound.Get()) {
        EasingExtensions::StopIfExists(soundFade);
        // The callback keeps its own reference, because chestSound is cleared below, before the
        // fade has ended.
        Engine::Ref<Engine::AudioSource> fading = sound;
        soundFade = EasingExtensions::DoVolume(*sound, 0, SOUND_FADE_DURATION)
                        ->SetUnscaledTime(true)
                        ->SetOnFinish([fading] {
                            if (Engine::AudioSource* source = fading.Get())
                                source->Stop();
                        });
    }
    chestSound = nullptr;
}

void ChestWindowBehavior::TakeButton() {
    // A press that reaches the button before the reveal has ended, or during the closing slide,
    // would pay the coins early or twice.
    if (!isOpen || closing || !takeUsable)
        return;
    // Cleared before anything is paid, so a further press is turned away by the check above.
    takeUsable = false;
    PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH);
    if (Currency::CurrenciesManager* currencies = Currency::CurrenciesManager::Instance()) {
        // The configured currency comes first and the default one stands in for it. If neither
        // gives a record, no coins are deposited, but the relic attempt and the closing still
        // follow.
        std::shared_ptr<Currency::CurrencySave> record = currencies->GetCurrency(rewardCurrencyId, true);
        if (!record)
            record = currencies->GetDefaultCurrency(true);
        if (record)
            record->Deposit(coinsReward);
    }
    if (Meta::Relics::RelicsManager* relics = Meta::Relics::RelicsManager::Instance())
        relics->TryGrantRandomRelic();
    CloseWindow();
}

// Starts the closing once; calls made before opening or during the slide return at once. The music
// goes back to the volume noted on opening.
void ChestWindowBehavior::CloseWindow() {
    if (!isOpen || closing)
        return;
    closing = true;
    animationPlaying = false;
    takeUsable = false;
    FadeMusic(cacheMusicVolume);
    // Pending counts and button fades are cancelled, so neither can bring the take button back
    // during the slide.
    EasingExtensions::StopIfExists(coins);
    EasingExtensions::StopIfExists(takeFade);
    if (takeButton)
        takeButton->SetInteractable(false);
    ListenToInputChanges(false);
    EasingExtensions::StopIfExists(slide);
    // Without a rect there is nothing to slide, so the closing is completed in the same call.
    if (!windowRect) {
        FinishClosing();
        return;
    }
    Engine::Ref<ChestWindowBehavior> self = this;
    slide = EasingExtensions::DoAnchorPosition(*windowRect, closedPosition, SLIDE_DURATION)
                ->SetEasing(Easing::EasingType::SineIn)
                ->SetUnscaledTime(true)
                ->SetOnFinish([self] {
                    if (ChestWindowBehavior* window = self.Get())
                        window->FinishClosing();
                });
}

// The flags are reset before OnClosed and the turn hand-over, because OpenWindow would refuse a
// new chest while isOpen is still true.
void ChestWindowBehavior::FinishClosing() {
    if (!closing)
        return;
    closing = false;
    isOpen = false;
    // With no turn taken, the window restarts time itself. Otherwise that waits for the hand-over
    // at the end.
    if (!turnTaken)
        ResumeTimeUnlessTheRunEnded(stageSave.get());
    if (backgroundButton)
        backgroundButton->gameObject().SetActive(false);
    if (ChestCoinsParticleBehavior* particle = coinsParticle.Get())
        particle->Hide();
    gameObject().SetActive(false);
    OnClosed();
    // Last: the next window waiting for its turn may be this one again.
    if (turnTaken) {
        // Cleared before Closed is called: if that call opens this window again, the new opening
        // sets the flag, and clearing it afterwards would lose that turn.
        turnTaken = false;
        if (turns)
            turns->Closed();
        else
            ResumeTimeUnlessTheRunEnded(stageSave.get());
    }
}

// A new fade replaces the running one, so two fades never pull the volume in different directions.
void ChestWindowBehavior::FadeMusic(float volume) {
    EasingExtensions::StopIfExists(musicFade);
    if (Engine::AudioSource* music = GameController::Music())
        musicFade = EasingExtensions::DoVolume(*music, volume, MUSIC_FADE_DURATION)->SetUnscaledTime(true);
}

void ChestWindowBehavior::Select(Engine::Button* button) {
    if (!button)
        return;
    // Clearing the selection first makes the button selected afresh, even if it was the selected
    // one already.
    Engine::EventSystem::Current().SetSelectedGameObject(nullptr);
    button->Select();
}

// Acts only when the input changes away from the UI joystick, and selects the button that fits the
// stage: the background while the reveal can be skipped, the take button afterwards.
void ChestWindowBehavior::OnInputChanged(Input::InputType previous, Input::InputType) {
    if (previous != Input::InputType::UIJoystick || !isOpen || closing)
        return;
    Select(animationPlaying ? backgroundButton.Get() : takeButton.Get());
}

void ChestWindowBehavior::ListenToInputChanges(bool listen) {
    Core::UI::ListenToInputChanges(*this, &ChestWindowBehavior::OnInputChanged, listen, listeningToInput);
}

// Stops the five tween handles the window holds and ends its listening for input changes.
void ChestWindowBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(slide);
    EasingExtensions::StopIfExists(coins);
    EasingExtensions::StopIfExists(takeFade);
    EasingExtensions::StopIfExists(soundFade);
    EasingExtensions::StopIfExists(musicFade);
    ListenToInputChanges(false);
}

} // namespace Quellhorn::Core::UI::Chest
