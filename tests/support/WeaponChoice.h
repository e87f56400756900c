#pragma once

#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Quellhorn::Testing {

// The run's level-up and weapon-choice window, or null.
inline Core::Abilities::UI::AbilitiesWindowBehavior* AbilitiesWindow() {
    return Engine::FindObjectOfType<Core::Abilities::UI::AbilitiesWindowBehavior>(true);
}

// An unarmed hero's run opens the weapon choice shortly after it starts: steps with `step` until
// it is open (at most `limit` steps), takes its first card and steps until the window has closed
// and time runs again. False when the window never opens or never closes.
template <class Step> bool TakeFirstOffer(Step step, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
        Core::Abilities::UI::AbilitiesWindowBehavior* window = AbilitiesWindow();
        if (window && window->IsOpen() && !window->IsClosing() && !window->Cards().empty()) {
            window->Cards().front()->OnAbilitySelected();
            for (int j = 0; j < limit && window->IsOpen(); ++j)
                step();
            return !window->IsOpen();
        }
        step();
    }
    return false;
}

} // namespace Quellhorn::Testing
