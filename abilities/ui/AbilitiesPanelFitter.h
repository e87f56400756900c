#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace Quellhorn::Engine {
class RectTransform;
}

namespace Quellhorn::Core::Abilities::UI {

// Keeps the level-up window's panel as tall as what it shows: the heading at its top, the cards
// on show below it and, when either is shown, the row of the reroll and banish buttons at its
// bottom. The weapon choice's two cards and no buttons so get a short panel, three cards with the
// buttons the full one. The panel's heading and card holder hang from its top edge and the buttons
// from its bottom edge, so only its height changes. Lives on the panel; checks once a frame while
// the window is open.
class AbilitiesPanelFitter : public Engine::Component {
public:
    // Design-time: the rectangle holding the cards, hanging from the panel's top edge.
    Engine::Ref<Engine::RectTransform> cardsHolder;
    // Design-time: the reroll and banish buttons' rectangles.
    std::vector<Engine::Ref<Engine::RectTransform>> actions;
    // Design-time canvas units: from the panel's top to the first card, one card's height, the
    // space between cards, and below the last card with and without the buttons.
    float top = 160;
    float cardHeight = 300;
    float spacing = 30;
    float bottomWithActions = 200;
    float bottomWithoutActions = 40;

    // The height the panel needs for `cards` cards, with or without the buttons.
    float HeightFor(int cards, bool withActions) const;

    // Sets the panel's height for what it shows now.
    void OnLateUpdate() override;
};

} // namespace Quellhorn::Core::Abilities::UI
