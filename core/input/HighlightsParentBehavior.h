#pragma once

#include "core/pool/PoolComponent.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Quellhorn::Core::Input {

class HighlightableButtonUI;

// The focus-arrow presenter: while a button has the keyboard or gamepad focus it shows two arrows
// on the middle of the button's left and right edges, the right one mirrored, and hides them
// (scale zero) while the on-screen stick is the active input. The arrows come from a pool of its
// own and are drawn on the presenter's canvas, above the screens. It lives under the input
// service's object, kept across scene loads; the buttons it shows belong to the scenes and may
// go with them, so the highlighted button is held by reference.
class HighlightsParentBehavior : public Engine::Component {
public:
    // The name of the template that `buttonSelectionArrowTemplate` starts with.
    static constexpr const char* ARROW_TEMPLATE = "Button Selection Arrow";

    // Design-time: the template of one arrow (a UI rectangle pointing right, at the button's left
    // edge); set before the object wakes.
    Engine::Template buttonSelectionArrowTemplate = Engine::Template::Named(ARROW_TEMPLATE);

    // Shows the arrows beside `button`, taking them from the highlighted button first.
    void Highlight(HighlightableButtonUI& button);
    // Gives the arrows back and forgets `button`.
    void StopHighlighting(HighlightableButtonUI& button);
    // Places the arrows again beside the highlighted button (after it moved or the mode changed).
    void RefreshHighlight();
    // Makes the arrows of the highlighted button visible.
    void EnableArrows();
    // Hides the arrows of the highlighted button (scale zero).
    void DisableArrows();
    // An arrow from the pool, active; null when none can be made.
    Engine::RectTransform* GetButtonArrow();

    // The button being shown, or null (also once destroyed).
    HighlightableButtonUI* HighlightedButton() const { return highlightedButton.Get(); }
    // The two arrows in use, or null.
    Engine::RectTransform* LeftArrow() const { return leftArrow.Get(); }
    Engine::RectTransform* RightArrow() const { return rightArrow.Get(); }

    // Builds the pool of arrows.
    void OnCreate() override;

private:
    // Gives back whichever arrows are held.
    void ReleaseArrows();
    // Puts both arrows on the highlighted button's edges.
    void PlaceArrows(HighlightableButtonUI& button);
    // Visible scales while the keyboard or a gamepad is used, zero for the on-screen stick.
    void ApplyScales(bool visible);

    std::unique_ptr<Pool::PoolComponent<Engine::RectTransform>> buttonArrowPool;
    Engine::Ref<Engine::RectTransform> rightArrow;
    Engine::Ref<Engine::RectTransform> leftArrow;
    Engine::Ref<HighlightableButtonUI> highlightedButton;
};

} // namespace Quellhorn::Core::Input
