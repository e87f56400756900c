#pragma once

#include "engine/Object.h"
#include "meta/windows/ListItemBehavior.h"
#include "run/characters/CharacterData.h"

#include <memory>
#include <optional>
#include <string>

namespace Quellhorn::Engine {
class GameObject;
class Label;
class Sprite;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core {
class CharactersSave;
namespace Currency {
class CurrencySave;
}
namespace UI {
class ScalingLabelBehavior;
}
namespace Abilities {
struct AbilitiesDatabase;
}
} // namespace Quellhorn::Core

namespace Quellhorn::Meta::Windows {

// One character of the characters window: its picture, name, health, damage and starting ability,
// and a button that buys it (for its price in the bank) or selects it for the next runs. It
// follows the "Characters" record, so selecting any character redraws every entry, and the bank
// record of its price's currency, so a purchase elsewhere greys out what the bank can no longer pay.
class CharacterItemBehavior : public ListItemBehavior {
public:
    // Design-time views; each lives with the entry, any may be absent.
    Engine::Ref<Engine::UiImage> iconImage;
    Engine::Ref<Engine::Label> titleLabel;
    Engine::Ref<Engine::GameObject> startingAbilityObject;
    Engine::Ref<Engine::UiImage> startingAbilityImage;
    Engine::Ref<Engine::Label> hpText;
    Engine::Ref<Engine::Label> damageText;
    Engine::Ref<Core::UI::ScalingLabelBehavior> costLabel;
    Engine::Ref<Engine::Label> buttonText;
    // The button's faces: buyable or selectable, unaffordable, selected.
    const Engine::Sprite* enabledButtonSprite = nullptr;
    const Engine::Sprite* disabledButtonSprite = nullptr;
    const Engine::Sprite* selectedButtonSprite = nullptr;

    // Shows `character`, with its starting ability's icon from `abilitiesDatabase` (may be null).
    void Init(const Core::CharacterData& character,
              const Core::Abilities::AbilitiesDatabase* abilitiesDatabase);
    // Redraws the name, picture, stats and the button.
    void RedrawVisuals();
    // Redraws the button for the character's state: selected, bought, affordable or not.
    void RedrawButton();
    // Buys the character when it isn't bought and the bank can pay, then selects it.
    void SelectButtonClick();
    // The character shown, once initialised.
    const Core::CharacterData* Data() const { return data ? &*data : nullptr; }
    // The id of the character shown.
    const std::string& CharacterId() const { return characterId; }

    void Clear() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnCurrencyAmountChanged(int32_t amount);
    bool IsBought() const;

    std::optional<Core::CharacterData> data;
    std::string characterId;
    std::shared_ptr<Core::Currency::CurrencySave> currency;
    std::shared_ptr<Core::CharactersSave> charactersSave;
};

} // namespace Quellhorn::Meta::Windows
