/*
 * A card is filled by `SetData`, given its press handler by `Init` and animated by `Show`, and
 * these can be repeated on the same object for each offer. The button's click runs
 * `OnAbilitySelected`, which passes the stored record to the handler. The record is kept as a
 * pointer, so it must outlive its time on the card.
 */
#include "abilities/ui/AbilityCardBehavior.h"

#include "abilities/AbilityData.h"
#include "abilities/AbilityManager.h"
#include "core/audio/AudioManager.h"
#include "core/easing/EasingExtensions.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"

namespace Quellhorn::Core::Abilities::UI {

using Easing::EasingExtensions;

void AbilityCardBehavior::OnCreate() {
    if (button)
        button->onClick.Add(this, &AbilityCardBehavior::OnAbilitySelected);
    // Taken while the stripe is at rest, because `Show` derives both ends of the sweep from it.
    if (shineRect)
        shineStartPosition = shineRect->anchoredPosition();
}

void AbilityCardBehavior::OnDestroy() {
    EasingExtensions::StopIfExists(shine);
}

Engine::Selectable* AbilityCardBehavior::Selectable() const {
    return button.Get();
}

const std::string& AbilityCardBehavior::LevelText() const {
    // Gives the returned reference something lasting to refer to when there is no label.
    static const std::string none;
    return levelText ? levelText->text() : none;
}

bool AbilityCardBehavior::ShowsEvolution() const {
    return evolutionBlock && evolutionBlock->activeSelf();
}

// Replaces the earlier handler, so a reused card reports each press once.
void AbilityCardBehavior::Init(std::function<void(AbilityData&)> callback) {
    onAbilitySelected = std::move(callback);
}

void AbilityCardBehavior::SetData(AbilityData& record, int level) {
    data = &record;
    if (abilityIcon)
        abilityIcon->SetSprite(Engine::SpriteLibrary::Find(record.Icon()));
    if (titleText)
        titleText->SetText(record.Title());
    if (descriptionText)
        descriptionText->SetText(record.Description());

    // The evolution test comes first, so an unowned evolution reads "EVO" rather than "NEW!". For
    // other abilities that are not endgame ones, level -1 gives "NEW!", 0 gives "LVL 2" and 3
    // gives "LVL 5".
    Engine::Color badge = levelBackgroundColor;
    std::string badgeText;
    if (record.IsEvolution()) {
        badge = levelBackgroundEvoColor;
        badgeText = "EVO";
    } else if (level < 0 || record.IsEndgameAbility()) {
        // An endgame filler never climbs: every pick of it reads as a fresh one.
        badge = levelBackgroundNewColor;
        badgeText = "NEW!";
    } else {
        // The badge names the level the pick leads to, counted from 1.
        badgeText = "LVL " + std::to_string(level + 2);
    }
    if (levelBackgroundImage)
        levelBackgroundImage->SetColor(badge);
    if (levelText)
        levelText->SetText(badgeText);
    if (iconBackgroundImage)
        iconBackgroundImage->SetColor(record.IsEvolution() ? iconBackgroundEvoColor : iconBackgroundColor);

    AbilityManager* manager = abilityManager ? abilityManager.Get() : StageController::AbilityManager();
    // Used for the icon only when `HasEvolution` answers true; the ability's own type is just a
    // defined starting value.
    AbilityType partner = record.type;
    const bool evolves = manager && manager->HasEvolution(record.type, partner);
    // Set in both directions, so a reused card drops the hint of its previous ability.
    if (evolutionBlock)
        evolutionBlock->SetActive(evolves);
    if (evolves && evolutionIcon)
        if (AbilityData* other = manager->GetAbilityData(partner))
            evolutionIcon->SetSprite(Engine::SpriteLibrary::Find(other->Icon()));
}

void AbilityCardBehavior::Show(float delay) {
    if (!shineRect)
        return;
    EasingExtensions::StopIfExists(shine);
    // The last sweep may have left the stripe at the far side or partway across.
    shineRect->SetAnchoredPosition(shineStartPosition);
    // The sweep mirrors x and keeps y: a stripe resting at x = -200 travels to 200. It runs
    // unscaled because the window holds game time at 0.
    shine = EasingExtensions::DoAnchorPosition(*shineRect, {-shineStartPosition.x, shineStartPosition.y},
                                               SHINE_DURATION, delay)
                ->SetUnscaledTime(true);
}

// The click sounds even if no record or handler is set; only the call is skipped.
void AbilityCardBehavior::OnAbilitySelected() {
    if (Audio::IAudioManager* audio = GameController::AudioManager())
        audio->PlaySound(Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
    // The window may hand this card a new record and handler from inside the call (a banish
    // refills the cards), so the call runs on a copy.
    if (std::function<void(AbilityData&)> callback = onAbilitySelected; data && callback)
        callback(*data);
}

} // namespace Quellhorn::Core::Abilities::UI
