/*
 * Fills a row of ability slots from what the ability manager reports. Init makes slots for the
 * capacity of the row's kind, and Refresh gathers the owned abilities anew, makes the slots that
 * are lacking and sets each live one as filled, empty frame or hidden. Show does not refresh, so
 * new abilities and levels appear only after a Refresh call. Show and Hide drive one shared fade,
 * which OnDestroy stops.
 */
#include "abilities/ui/AbilitiesIndicatorsListBehavior.h"

#include "abilities/AbilityData.h"
#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilityIndicatorBehavior.h"
#include "core/easing/EasingExtensions.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "run/stage/StageController.h"
#include "run/ui/RunWindowFades.h"

#include <algorithm>

namespace Quellhorn::Core::Abilities::UI {

void AbilitiesIndicatorsListBehavior::OnCreate() {
    if (canvasGroup)
        canvasGroup->SetAlpha(0);
    Init();
}

void AbilitiesIndicatorsListBehavior::OnDestroy() {
    Easing::EasingExtensions::StopIfExists(fade);
}

AbilityManager* AbilitiesIndicatorsListBehavior::Manager() const {
    return abilityManager ? abilityManager.Get() : StageController::AbilityManager();
}

int AbilitiesIndicatorsListBehavior::Capacity() const {
    AbilityManager* manager = Manager();
    if (!manager)
        return 0;
    return isActiveaAbilities ? manager->ActiveAbilitiesCapacity() : manager->PassiveAbilitiesCapacity();
}

void AbilitiesIndicatorsListBehavior::Init() {
    GrowTo(Capacity());
}

// Only ever adds: slots beyond a fallen capacity stay in the list for Refresh to hide. Without a
// rectangle or a slot template it makes nothing, and a later call tries again.
void AbilitiesIndicatorsListBehavior::GrowTo(int count) {
    auto* row = gameObject().GetComponent<Engine::RectTransform>();
    if (!row || !slotTemplate)
        return;
    while (static_cast<int>(indicators.size()) < count) {
        AbilityIndicatorBehavior& slot = slotTemplate(*row);
        slot.transform().ResetLocal();
        indicators.emplace_back(&slot);
    }
}

void AbilitiesIndicatorsListBehavior::Refresh() {
    AbilityManager* manager = Manager();
    if (!manager)
        return;
    std::vector<AbilityData*> owned;
    for (AbilityType type : manager->GetAquiredAbilityTypes())
        if (AbilityData* data = manager->GetAbilityData(type);
            data && data->IsActiveAbility() == isActiveaAbilities)
            owned.push_back(data);
    const int capacity = Capacity();
    GrowTo(std::max(capacity, static_cast<int>(owned.size())));

    // With capacity 5 and 2 owned, slots 0 and 1 are filled and 2 to 4 are empty frames; with 6
    // owned a sixth slot is filled too. If the capacity then reads 3 with 2 owned, slots from 3 on
    // are hidden.
    for (size_t i = 0; i < indicators.size(); ++i) {
        AbilityIndicatorBehavior* slot = indicators[i].Get();
        if (!slot)
            continue;
        if (i < owned.size())
            slot->Show(Engine::SpriteLibrary::Find(owned[i]->Icon()),
                       manager->GetAbilityLevel(owned[i]->type), !owned[i]->IsEvolution());
        else if (static_cast<int>(i) < capacity)
            slot->Show();
        else
            slot->Hide();
    }
}

void AbilitiesIndicatorsListBehavior::Show() {
    gameObject().SetActive(true);
    Core::UI::FadeInRealTime(fade, canvasGroup.Get(), 1, FADE_DURATION);
}

void AbilitiesIndicatorsListBehavior::Hide() {
    Core::UI::FadeOutThenDeactivate(fade, *this, canvasGroup.Get(), FADE_DURATION, {});
}

} // namespace Quellhorn::Core::Abilities::UI
