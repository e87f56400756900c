/*
 * Shows one upgrade with its next price and buys that level on a click. Init stores the upgrade
 * and the owned count, and RedrawVisuals draws from them, ending in RedrawButton. RedrawButton
 * looks up the bank record for the price and subscribes to it through ListenTo, so a later change
 * of the balance comes back as another RedrawButton. A purchase withdraws first, then raises the
 * stored level and the local count together. Clear ends the subscription.
 */
#include "meta/windows/UpgradeItemBehavior.h"

#include "core/audio/AudioManager.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "core/ui/ScalingLabelBehavior.h"
#include "core/upgrades/UpgradesManager.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "run/shell/GameController.h"

#include <string>

namespace Quellhorn::Meta::Windows {

namespace {

void PlayClick() {
    if (Core::Audio::IAudioManager* audio = Core::GameController::AudioManager())
        audio->PlaySound(Core::Audio::AudioManager::BUTTON_CLICK_HASH, 1, 1);
}

// Swaps the face only when the button's graphic is an image and a sprite was given; otherwise the
// present face stays.
void SetFace(Engine::Button& button, const Engine::Sprite* sprite) {
    if (auto* face = dynamic_cast<Engine::UiImage*>(button.targetGraphic()); face && sprite)
        face->SetSprite(sprite);
}

// Prefers the game controller's manager and falls back to the class's own instance; the result can
// still be null.
Core::Currency::CurrenciesManager* Currencies() {
    Core::Currency::CurrenciesManager* currencies = Core::GameController::CurrenciesManager();
    return currencies ? currencies : Core::Currency::CurrenciesManager::Instance();
}

} // namespace

void UpgradeItemBehavior::OnStart() {
    if (Engine::Button* button = upgradeButton.Get())
        button->onClick.Add(this, &UpgradeItemBehavior::UpgradeButtonClick);
}

void UpgradeItemBehavior::Init(const Core::Upgrades::UpgradeData& upgrade, int levelId) {
    data = upgrade;
    UpgradeLevelId = levelId;
    RedrawVisuals();
}

void UpgradeItemBehavior::RedrawVisuals() {
    if (!data)
        return;
    // With five levels, three owned reads "LEVEL 4", the level on sale; four owned already reads
    // "Max Level", as does five.
    if (Engine::Label* level = levelLabel.Get())
        level->SetText(UpgradeLevelId < data->LevelsCount() - 1
                           ? "LEVEL " + std::to_string(UpgradeLevelId + 1)
                           : "Max Level");
    if (Engine::Label* title = titleLabel.Get())
        title->SetText(data->title);
    if (Engine::UiImage* icon = iconImage.Get())
        icon->SetSprite(Engine::SpriteLibrary::Find(data->icon));
    RedrawButton();
}

// Moves the subscription to `next`, where null just ends it. Removing before adding keeps a single
// subscription even when the record is the same one, which happens on redraws at an unchanged
// currency.
void UpgradeItemBehavior::ListenTo(std::shared_ptr<Core::Currency::CurrencySave> next) {
    if (currency)
        currency->onAmountChanged.Remove(this, &UpgradeItemBehavior::OnCurrencyAmountChanged);
    currency = std::move(next);
    if (currency)
        currency->onAmountChanged.Add(this, &UpgradeItemBehavior::OnCurrencyAmountChanged);
}

void UpgradeItemBehavior::RedrawButton() {
    Engine::Button* button = upgradeButton.Get();
    if (!data || !button)
        return;
    // UpgradeLevelId doubles as the index of the level for sale: with two owned, index 2 is the
    // third level. Null means nothing is left to buy, and it switches the price off and the bought
    // mark on.
    const Core::Upgrades::UpgradeLevel* next = data->GetLevel(UpgradeLevelId);
    if (Core::UI::ScalingLabelBehavior* cost = costLabel.Get())
        cost->gameObject().SetActive(next != nullptr);
    if (Engine::GameObject* upgraded = upgradedLabel.Get())
        upgraded->SetActive(next == nullptr);
    if (!next) {
        button->SetInteractable(false);
        SetFace(*button, disabledButtonSprite);
        return;
    }
    // An unknown currency id means the default currency.
    Core::Currency::CurrenciesManager* currencies = Currencies();
    std::shared_ptr<Core::Currency::CurrencySave> priced =
        currencies ? currencies->GetCurrency(next->Price().CurrencyId(), false) : nullptr;
    if (!priced && currencies)
        priced = currencies->GetDefaultCurrency(false);
    ListenTo(std::move(priced));
    if (Core::UI::ScalingLabelBehavior* cost = costLabel.Get()) {
        cost->SetAmount(next->Price().Amount());
        if (currency)
            cost->SetIcon(Engine::SpriteLibrary::Find(currency->Data().Icon()));
    }
    // Without a bank record the button stays disabled, though the price is still shown.
    const bool affordable = currency && currency->CanAfford(next->Price().Amount());
    button->SetInteractable(affordable);
    // The disabled face serves both an unaffordable level and a fully bought upgrade.
    SetFace(*button, affordable ? enabledButtonSprite : disabledButtonSprite);
}

void UpgradeItemBehavior::UpgradeButtonClick() {
    if (!data)
        return;
    // Past the last level there is nothing to buy, and the bank never pays with what it lacks.
    const Core::Upgrades::UpgradeLevel* next = data->GetLevel(UpgradeLevelId);
    Core::Upgrades::UpgradesManager* upgrades = Core::GameController::UpgradesManager();
    if (!upgrades)
        upgrades = Core::Upgrades::UpgradesManager::Instance();
    // The withdrawal comes last in the chain, so no money leaves the bank when the level or the
    // manager is missing.
    if (!next || !upgrades || !currency || !currency->TryWithdraw(next->Price().Amount()))
        return;
    upgrades->IncrementUpgradeLevel(data->upgradeType);
    // Must keep step with the stored level raised just above, since the redraw takes the next
    // price from this count.
    ++UpgradeLevelId;
    RedrawVisuals();
    PlayClick();
    Select();
}

void UpgradeItemBehavior::OnCurrencyAmountChanged(int32_t) {
    RedrawButton();
}

void UpgradeItemBehavior::Clear() {
    ListenTo(nullptr);
}

// The bank record is shared and may outlive this entry, so its handler has to be removed before
// the entry goes.
void UpgradeItemBehavior::OnDestroy() {
    Clear();
}

} // namespace Quellhorn::Meta::Windows
