/*
 * Plays one reel of the chest reveal as a chain of real-time tweens and timers. A launch resets
 * the previous run, then starts two things side by side: the growth, whose end begins the
 * scrolling, and the stop timer, which ends it. Scrolling is a self-renewing timer that takes a
 * free icon from the pool, sends it across and books the next spawn. The running flag links these
 * parts: callbacks that arrive after the stop see it cleared and do nothing.
 */
#include "abilities/ui/ChestLineBehavior.h"

#include "abilities/AbilityData.h"
#include "abilities/ui/ChestAbilityBehavior.h"
#include "core/audio/IAudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/easing/EasingType.h"
#include "core/save/NameHash.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "run/shell/GameController.h"

#include <algorithm>

namespace Quellhorn::Core::UI::Chest {

using Easing::EasingExtensions;

namespace {

const int32_t ABILITY_POPUP_HASH = Save::NameHash("Chest Ability Popup");

} // namespace

void ChestLineBehavior::OnCreate() {
    if (!lineRect)
        lineRect = gameObject().GetComponent<Engine::RectTransform>();
    // The full height has to be read before the first launch, which sets the line's height to zero
    // and grows it back to this value.
    if (lineRect)
        lineHeight = lineRect->sizeDelta().y;
    if (lineRect && iconTemplate)
        for (int i = 0; i < ICON_POOL_SIZE; ++i) {
            Engine::UiImage& icon = iconTemplate(*lineRect);
            icon.gameObject().SetActive(false);
            iconPool.emplace_back(&icon);
        }
    // A zero or negative speed falls back to 1, so the divisions below stay valid.
    const float speed = abilitiesSpeed > 0 ? abilitiesSpeed : 1;
    const float distance =
        lineStartPosition && lineEndPositon
            ? (lineEndPositon->anchoredPosition() - lineStartPosition->anchoredPosition()).Magnitude()
            : 0;
    // With marks 700 units apart, speed 1400 and spacing 180, an icon crosses in 0.5 seconds and a
    // new one starts about every 0.13 seconds, so around four are in view together.
    abilityMoveDuration = distance / speed;
    // The floor keeps a zero or negative spacing from booking spawns with no pause between them.
    abilitySpawnDelay = std::max(0.01f, abilitiesSpacing / speed);
}

void ChestLineBehavior::Launch(const std::vector<Abilities::AbilityData*>& abilities,
                               const Abilities::AbilityData& selectedAbility, float animationDuration,
                               float startDelay, Engine::Color color, float linePitch) {
    // The line may be launched again while parts of its last run are still pending. An old stop
    // timer would cut the new run short, and an old height tween would fight the new growth.
    EasingExtensions::StopIfExists(stopTimer);
    EasingExtensions::StopIfExists(heightTween);
    EasingExtensions::StopIfExists(sparkTimer);
    StopTweens();
    gameObject().SetActive(true);
    if (sparkObject)
        sparkObject->SetActive(false);
    pitch = linePitch;
    if (lineImage)
        lineImage->SetColor(color);
    // Only the address is kept, so the record must outlive its use through Reward().
    reward = &selectedAbility;
    running = true;

    // Null abilities and icons missing from the sprite library are left out. Duplicates stay in,
    // which makes their icon more likely to be picked. If nothing is left, the line still runs and
    // stops on time, just without icons.
    abilityIcons.clear();
    for (const Abilities::AbilityData* ability : abilities)
        if (ability)
            if (const Engine::Sprite* icon = Engine::SpriteLibrary::Find(ability->Icon()))
                abilityIcons.push_back(icon);
    // The preview is filled now but hidden, so that stopping the line only has to show it.
    if (ChestAbilityBehavior* preview = abilityPreview.Get()) {
        preview->Init(selectedAbility);
        preview->Hide();
    }

    Engine::Ref<ChestLineBehavior> self = this;
    if (lineRect) {
        const Engine::Vector2 size = lineRect->sizeDelta();
        lineRect->SetSizeDelta({size.x, 0});
        heightTween =
            EasingExtensions::DoSizeDelta(*lineRect, {size.x, lineHeight}, GROW_DURATION, startDelay)
                ->SetUnscaledTime(true)
                ->SetOnFinish([self] {
                    // A short animation or a skip can stop the line before the growth ends.
                    // Without the running check, icons would then start to scroll behind the
                    // reward.
                    if (ChestLineBehavior* line = self.Get(); line && line->running)
                        line->StartScrolling();
                });
    } else {
        StartScrolling();
    }
    // This timer counts from the launch, not from the end of the growth, so the start delay and
    // the growth both use up part of the animation's duration.
    stopTimer = Easing::EasingManager::DoAfter(
        animationDuration,
        [self] {
            if (ChestLineBehavior* line = self.Get())
                line->StopScrolling();
        },
        true);
}

void ChestLineBehavior::StartScrolling() {
    EasingExtensions::StopIfExists(scrolling);
    SpawnIcon();
}

void ChestLineBehavior::SpawnIcon() {
    if (!running)
        return;
    // Even when no icon can be sent, the next spawn is still booked below. The chain ends only
    // when the running flag is cleared or its timer is stopped.
    if (!abilityIcons.empty() && lineStartPosition && lineEndPositon && iconTemplate) {
        Engine::UiImage& icon = TakeIcon();
        icon.gameObject().SetActive(true);
        Engine::RectTransform& rect = icon.rectTransform();
        icon.transform().SetLocalRotation(Engine::Quaternion::Identity());
        icon.transform().SetLocalScale({1, 1, 1});
        rect.SetAnchoredPosition(lineStartPosition->anchoredPosition());
        const int pick = Engine::Random::Range(0, static_cast<int>(abilityIcons.size()));
        icon.SetSprite(abilityIcons[static_cast<size_t>(pick)]);
        // A finished tween is forgotten when the next icon starts, so the list stays short.
        std::erase_if(iconTweens, [](const std::shared_ptr<Easing::IEasingCoroutine>& tween) {
            return !EasingExtensions::ExistsAndActive(tween);
        });
        // The callback holds its own reference to the icon and checks it, as the image may be gone
        // on arrival. Deactivating the icon is also what returns it to the pool.
        Engine::Ref<Engine::UiImage> moving = &icon;
        iconTweens.push_back(
            EasingExtensions::DoAnchorPosition(rect, lineEndPositon->anchoredPosition(), abilityMoveDuration)
                ->SetEasing(Easing::EasingType::Linear)
                ->SetUnscaledTime(true)
                ->SetOnFinish([moving] {
                    if (Engine::UiImage* arrived = moving.Get())
                        arrived->gameObject().SetActive(false);
                }));
    }
    Engine::Ref<ChestLineBehavior> self = this;
    // The handle is replaced at each spawn, so stopping it always cancels the one pending link of
    // the chain.
    scrolling = Easing::EasingManager::DoAfter(
        abilitySpawnDelay,
        [self] {
            if (ChestLineBehavior* line = self.Get())
                line->SpawnIcon();
        },
        true);
}

// An inactive icon counts as free, so the caller must activate the one it gets before asking
// again, or it would receive the same one twice. When all are in flight, a new icon is made and
// stays in the pool for later.
Engine::UiImage& ChestLineBehavior::TakeIcon() {
    for (const Engine::Ref<Engine::UiImage>& pooled : iconPool)
        if (Engine::UiImage* icon = pooled.Get(); icon && !icon->gameObject().activeSelf())
            return *icon;
    Engine::UiImage& icon = iconTemplate(*lineRect);
    iconPool.emplace_back(&icon);
    return icon;
}

void ChestLineBehavior::StopTweens() {
    EasingExtensions::StopIfExists(scrolling);
    for (const std::shared_ptr<Easing::IEasingCoroutine>& tween : iconTweens)
        EasingExtensions::StopIfExists(tween);
    iconTweens.clear();
    // Icons stopped halfway are hidden here directly, because their own arrival callback is what
    // would otherwise have hidden them.
    for (const Engine::Ref<Engine::UiImage>& pooled : iconPool)
        if (Engine::UiImage* icon = pooled.Get())
            icon->gameObject().SetActive(false);
}

// Reached from the stop timer or early from ForceFinish. Stopping the timer first keeps the early
// case from being followed by a second spark and sound when the time runs out.
void ChestLineBehavior::StopScrolling() {
    EasingExtensions::StopIfExists(stopTimer);
    running = false;
    StopTweens();
    if (Engine::GameObject* spark = sparkObject.Get()) {
        spark->SetActive(true);
        Engine::Ref<Engine::GameObject> flashing = spark;
        // A timer left from an earlier flash would switch this spark off too soon.
        EasingExtensions::StopIfExists(sparkTimer);
        sparkTimer = Easing::EasingManager::DoAfter(
            SPARK_DURATION,
            [flashing] {
                if (Engine::GameObject* done = flashing.Get())
                    done->SetActive(false);
            },
            true);
    }
    if (ChestAbilityBehavior* preview = abilityPreview.Get())
        preview->Show();
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(ABILITY_POPUP_HASH, 1, pitch);
}

// The growth is cut off and the full height set by hand. A line that has already stopped gets only
// this, so its spark and sound are not repeated.
void ChestLineBehavior::ForceFinish() {
    EasingExtensions::StopIfExists(heightTween);
    if (lineRect)
        lineRect->SetSizeDelta({lineRect->sizeDelta().x, lineHeight});
    if (running)
        StopScrolling();
}

// Before the first launch there is no reward, so this is false. A line without a preview counts as
// showing its reward as soon as it has stopped.
bool ChestLineBehavior::IsRewardShown() const {
    return reward && !running && (!abilityPreview || abilityPreview->gameObject().activeSelf());
}

int ChestLineBehavior::ScrollingIconCount() const {
    return static_cast<int>(
        std::count_if(iconPool.begin(), iconPool.end(), [](const Engine::Ref<Engine::UiImage>& icon) {
            return icon && icon->gameObject().activeSelf();
        }));
}

void ChestLineBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(stopTimer);
    EasingExtensions::StopIfExists(heightTween);
    EasingExtensions::StopIfExists(sparkTimer);
    EasingExtensions::StopIfExists(scrolling);
    for (const std::shared_ptr<Easing::IEasingCoroutine>& tween : iconTweens)
        EasingExtensions::StopIfExists(tween);
}

} // namespace Quellhorn::Core::UI::Chest
