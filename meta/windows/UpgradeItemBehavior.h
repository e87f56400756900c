#pragma once

#include "core/upgrades/UpgradeData.h"
#include "engine/Object.h"
#include "meta/windows/ListItemBehavior.h"

#include <memory>
#include <optional>

namespace Quellhorn::Engine {
class GameObject;
class Label;
class Sprite;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {
namespace Currency {
class CurrencySave;
}
namespace UI {
class ScalingLabelBehavior;
}
} // namespace Quellhorn::Core

namespace Quellhorn::Meta::Windows {

// One permanent upgrade of the upgrades window: its picture, name, the level its button buys and
// that level's price, or the bought mark once every level is owned. It follows the bank record of
// the price's currency, so its button greys out when the bank can no longer pay.
class UpgradeItemBehavior : public ListItemBehavior {
public:
    // Design-time views; each lives with the entry, any may be absent.
    Engine::Ref<Engine::UiImage> iconImage;
    Engine::Ref<Engine::Label> titleLabel;
    Engine::Ref<Engine::Label> levelLabel;
    Engine::Ref<Core::UI::ScalingLabelBehavior> costLabel;
    Engine::Ref<Engine::GameObject> upgradedLabel;
    // The button's faces: buyable, and unaffordable or fully bought.
    const Engine::Sprite* enabledButtonSprite = nullptr;
    const Engine::Sprite* disabledButtonSprite = nullptr;

    // The index of the next level to buy: the number of levels owned.
    int UpgradeLevelId = 0;

    // Shows `upgrade` with `levelId` levels owned.
    void Init(const Core::Upgrades::UpgradeData& upgrade, int levelId);
    // Redraws the name, picture, level label and the button.
    void RedrawVisuals();
    // Redraws the price and the button, or the bought mark at the last level.
    void RedrawButton();
    // Buys the next level when there is one and the bank can pay.
    void UpgradeButtonClick();
    // The upgrade shown, once initialised.
    const Core::Upgrades::UpgradeData* Data() const { return data ? &*data : nullptr; }

    void Clear() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnCurrencyAmountChanged(int32_t amount);
    void ListenTo(std::shared_ptr<Core::Currency::CurrencySave> next);

    std::optional<Core::Upgrades::UpgradeData> data;
    std::shared_ptr<Core::Currency::CurrencySave> currency;
};

} // namespace Quellhorn::Meta::Windows
