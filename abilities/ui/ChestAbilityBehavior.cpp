/*
 * Copies an ability's icon and title into a preview whose visibility is switched separately, so it
 * can be filled while still hidden.
 */
#include "abilities/ui/ChestAbilityBehavior.h"

#include "abilities/AbilityData.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace Quellhorn::Core::UI::Chest {

// `abilityDescription` receives the title, not the description text.
void ChestAbilityBehavior::Init(const Abilities::AbilityData& ability) {
    if (abilityIcon)
        abilityIcon->SetSprite(Engine::SpriteLibrary::Find(ability.Icon()));
    if (abilityDescription)
        abilityDescription->SetText(ability.Title());
}

void ChestAbilityBehavior::Show() {
    gameObject().SetActive(true);
}

void ChestAbilityBehavior::Hide() {
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Core::UI::Chest
