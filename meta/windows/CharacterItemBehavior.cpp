/*
 * Draws one character entry and turns clicks on its button into a purchase or a selection. `Init`
 * fetches the characters record and the bank record of the price's currency, subscribes to both
 * and draws the entry. From then on a change of selection redraws everything through
 * `RedrawVisuals`, while a change of the bank's amount redraws just the button. A click changes
 * the records, and the button's look is derived from them anew at each redraw. `Clear` ends both
 * subscriptions and must run before the entry goes away.
 */
#include "meta/windows/CharacterItemBehavior.h"

#include "abilities/AbilitiesDatabase.h"
#include "core/audio/AudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "meta/windows/ListItemBehavior.h"
#include "run/characters/CharactersSave.h"
#include "run/shell/GameController.h"

#include <cmath>

namespace Quellhorn::Meta::Windows {

namespace {

// A whole stat as the list shows it: "100", not "100.000000".
std::string NumberText(float value) {
    // Rounds to the nearest whole number, halves away from zero: 99.5 shows as "100" and 99.4 as
    // "99".
    return std::to_string(static_cast<int64_t>(std::lround(value)));
}

void PlayClick() {
    if (Core::Audio::IAudioManager* audio = Core::GameController::AudioManager())
        audio->PlaySound(Core::Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
}

void SetFace(Engine::Button& button, const Engine::Sprite* sprite) {
    // The button keeps its present face when no sprite is given or when its target graphic isn't a
    // `UiImage`.
    if (auto* face = dynamic_cast<Engine::UiImage*>(button.targetGraphic()); face && sprite)
        face->SetSprite(sprite);
}

} // namespace

void CharacterItemBehavior::OnStart() {
    if (Engine::Button* button = upgradeButton.Get())
        button->onClick.Add(this, &CharacterItemBehavior::SelectButtonClick);
}

void CharacterItemBehavior::Init(const Core::CharacterData& character,
                                 const Core::Abilities::AbilitiesDatabase* abilitiesDatabase) {
    // The record is fetched and subscribed to once, so a second `Init` for another character
    // doesn't add a second redraw handler. Without a save service the pointer stays null and the
    // next `Init` tries again.
    if (!charactersSave) {
        if (Core::Save::ISaveManager* saves = Core::GameController::SaveManager())
            charactersSave = saves->GetSave<Core::CharactersSave>(Core::CharactersSave::SAVE_NAME);
        if (charactersSave)
            charactersSave->onSelectedCharacterChanged.Add(this, &CharacterItemBehavior::RedrawVisuals);
    }
    // Another character may be priced in another currency, so the old record is left before
    // `currency` is replaced; otherwise its changes would go on redrawing this entry.
    if (currency)
        currency->onAmountChanged.Remove(this, &CharacterItemBehavior::OnCurrencyAmountChanged);
    Core::Currency::CurrenciesManager* currencies = Core::GameController::CurrenciesManager();
    if (!currencies)
        currencies = Core::Currency::CurrenciesManager::Instance();
    currency = currencies ? currencies->GetCurrency(character.Price().CurrencyId(), false) : nullptr;
    if (currency)
        currency->onAmountChanged.Add(this, &CharacterItemBehavior::OnCurrencyAmountChanged);

    const Core::Abilities::AbilityData* ability =
        character.HasStartingAbility() && abilitiesDatabase
            ? abilitiesDatabase->GetAbility(static_cast<Core::AbilityType>(character.StartingAbility()))
            : nullptr;
    // A starting ability the catalogue lacks is not played either (the run offers the weapon
    // choice), so it is not shown.
    if (Engine::GameObject* shown = startingAbilityObject.Get())
        shown->SetActive(ability != nullptr);
    if (Engine::UiImage* image = startingAbilityImage.Get(); image && ability)
        image->SetSprite(Engine::SpriteLibrary::Find(ability->Icon()));
    // The handlers and redraws read these two members, so both are set before the first draw.
    // Until then `RedrawVisuals` and `RedrawButton` return at once.
    data = character;
    characterId = character.Id();
    RedrawVisuals();
}

bool CharacterItemBehavior::IsBought() const {
    return charactersSave && charactersSave->HasCharacterBeenBought(characterId);
}

void CharacterItemBehavior::RedrawVisuals() {
    if (!data)
        return;
    if (Engine::Label* title = titleLabel.Get())
        title->SetText(data->Name());
    if (Engine::UiImage* icon = iconImage.Get())
        icon->SetSprite(Engine::SpriteLibrary::Find(data->Icon()));
    if (Engine::Label* hp = hpText.Get())
        hp->SetText(NumberText(data->BaseHP()));
    if (Engine::Label* damage = damageText.Get())
        damage->SetText(NumberText(data->BaseDamage()));
    RedrawButton();
}

void CharacterItemBehavior::RedrawButton() {
    Engine::Button* button = upgradeButton.Get();
    if (!data || !button)
        return;
    // A true result implies that `charactersSave` is set, which is why the bought branch below
    // uses it without a check.
    const bool bought = IsBought();
    if (Core::UI::ScalingLabelBehavior* cost = costLabel.Get())
        cost->gameObject().SetActive(!bought);
    // The price and the button's text exclude each other: an unbought character shows the price, a
    // bought one "SELECT" or "SELECTED".
    if (Engine::Label* text = buttonText.Get())
        text->gameObject().SetActive(bought);
    if (bought) {
        const bool selected = charactersSave->SelectedCharacterId() == characterId;
        button->SetInteractable(!selected);
        if (Engine::Label* text = buttonText.Get())
            text->SetText(selected ? "SELECTED" : "SELECT");
        SetFace(*button, selected ? selectedButtonSprite : enabledButtonSprite);
        return;
    }
    if (Core::UI::ScalingLabelBehavior* cost = costLabel.Get()) {
        cost->SetAmount(data->Price().Amount());
        if (currency)
            cost->SetIcon(Engine::SpriteLibrary::Find(currency->Data().Icon()));
    }
    // Without a bank record the character counts as unaffordable, and the button is disabled.
    const bool affordable = currency && currency->CanAfford(data->Price().Amount());
    button->SetInteractable(affordable);
    SetFace(*button, affordable ? enabledButtonSprite : disabledButtonSprite);
}

void CharacterItemBehavior::SelectButtonClick() {
    if (!data || !charactersSave)
        return;
    // The withdrawal comes first and ends the click when it fails, so a character is recorded as
    // bought only once its price is paid. A bought character skips this step and costs nothing to
    // select again.
    if (!IsBought()) {
        // A purchase the bank can't pay is refused; the bank never pays with what it lacks.
        if (!currency || !currency->TryWithdraw(data->Price().Amount()))
            return;
        charactersSave->AddBoughtCharacter(characterId);
    }
    charactersSave->SetSelectedCharacterId(characterId);
    PlayClick();
    Select();
}

void CharacterItemBehavior::OnCurrencyAmountChanged(int32_t) {
    RedrawButton();
}

void CharacterItemBehavior::Clear() {
    // The handler is removed while the pointer still leads to the record; after the reset there
    // would be no way to reach it.
    if (currency)
        currency->onAmountChanged.Remove(this, &CharacterItemBehavior::OnCurrencyAmountChanged);
    currency.reset();
    if (charactersSave)
        charactersSave->onSelectedCharacterChanged.Remove(this, &CharacterItemBehavior::RedrawVisuals);
    charactersSave.reset();
}

void CharacterItemBehavior::OnDestroy() {
    // The window may have called `Clear` already; both pointers are null then, and the second call
    // changes nothing.
    Clear();
}

} // namespace Quellhorn::Meta::Windows
