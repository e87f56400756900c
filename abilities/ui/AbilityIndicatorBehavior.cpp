/*
 * Each slot switches between filled, empty and hidden; the two `Show` overloads undo each other's
 * changes to the icon, so a slot can change state in any order.
 */
#include "abilities/ui/AbilityIndicatorBehavior.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

#include <string>

namespace Quellhorn::Core::Abilities::UI {

void AbilityIndicatorBehavior::Show(const Engine::Sprite* icon, int level, bool showLevel) {
    gameObject().SetActive(true);
    filled = true;
    if (Engine::UiImage* image = iconImage.Get()) {
        image->SetSprite(icon);
        // Restores the alpha that the empty state sets to 0.
        image->SetAlpha(1);
    }
    if (Engine::Label* label = levelText.Get()) {
        label->gameObject().SetActive(showLevel);
        // Level 0 reads "1"; the text is written even while the label is hidden.
        label->SetText(std::to_string(level + 1));
    }
}

void AbilityIndicatorBehavior::Show() {
    gameObject().SetActive(true);
    filled = false;
    if (Engine::UiImage* image = iconImage.Get()) {
        image->SetSprite(nullptr);
        image->SetAlpha(0);
    }
    if (Engine::Label* label = levelText.Get())
        label->SetText("");
}

void AbilityIndicatorBehavior::Hide() {
    gameObject().SetActive(false);
}

} // namespace Quellhorn::Core::Abilities::UI
