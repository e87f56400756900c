#pragma once

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "run/stage/StageController.h"

namespace Quellhorn::Testing {

// The run's level-up and weapon-choice window, or null.
inline Core::Abilities::UI::AbilitiesWindowBehavior* AbilitiesWindow() {
    return Engine::FindObjectOfType<Core::Abilities::UI::AbilitiesWindowBehavior>(true);
}

// The card on show whose record comes first in the run's catalogue, so that a random offer
// always leads to the same pick; null without cards.
inline Core::Abilities::UI::AbilityCardBehavior*
FirstInCatalogue(const Core::Abilities::UI::AbilitiesWindowBehavior& window) {
    std::vector<Core::Abilities::UI::AbilityCardBehavior*> cards = window.Cards();
    Core::Abilities::AbilityManager* manager = Core::StageController::AbilityManager();
    if (manager && manager->abilitiesDatabase)
        for (const Core::Abilities::AbilityDataSlot& slot : manager->abilitiesDatabase->abilities)
            for (Core::Abilities::UI::AbilityCardBehavior* card : cards)
                if (card->Data() == slot.data.get())
                    return card;
    return cards.empty() ? nullptr : cards.front();
}

// An unarmed hero's run opens the weapon choice shortly after it starts: steps with `step` until
// the window is open (at most `limit` steps), takes the offer that comes first in the catalogue
// (the wand, for the weapon choice) and steps until the window has closed and time runs again.
// False when the window never opens or never closes.
template <class Step> bool TakeFirstOffer(Step step, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
        Core::Abilities::UI::AbilitiesWindowBehavior* window = AbilitiesWindow();
        if (window && window->IsOpen() && !window->IsClosing())
            if (Core::Abilities::UI::AbilityCardBehavior* card = FirstInCatalogue(*window)) {
                card->OnAbilitySelected();
                for (int j = 0; j < limit && window->IsOpen(); ++j)
                    step();
                return !window->IsOpen();
            }
        step();
    }
    return false;
}

} // namespace Quellhorn::Testing
