/*
 * Counts the active cards under the holder and looks for an active action each late update, turns
 * that into a height and writes it to the panel when it has changed.
 */
#include "abilities/ui/AbilitiesPanelFitter.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core::Abilities::UI {

// With the default measures, two cards without actions need 160 + 630 + 40 = 830. The clamps keep
// zero cards at 160 + 0 + 40 = 200, with no negative gap.
float AbilitiesPanelFitter::HeightFor(int cards, bool withActions) const {
    const int shown = std::max(cards, 0);
    const float holder = shown * cardHeight + std::max(shown - 1, 0) * spacing;
    return top + holder + (withActions ? bottomWithActions : bottomWithoutActions);
}

void AbilitiesPanelFitter::OnLateUpdate() {
    auto* panel = gameObject().GetComponent<Engine::RectTransform>();
    Engine::RectTransform* holder = cardsHolder.Get();
    if (!panel || !holder)
        return;
    int cards = 0;
    for (const Engine::Transform* child : holder->transform().children())
        cards += child->gameObject().activeSelf() ? 1 : 0;
    bool withActions = false;
    for (const auto& action : actions)
        withActions = withActions || (action && action->gameObject().activeSelf());
    const float height = HeightFor(cards, withActions);
    const Engine::Vector2 size = panel->sizeDelta();
    if (std::abs(size.y - height) > 0.01f)
        panel->SetSizeDelta({size.x, height});
}

} // namespace Quellhorn::Core::Abilities::UI
