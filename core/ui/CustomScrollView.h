#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace Quellhorn::Core::UI {

// A scroll view for lists that the mouse wheel and the gamepad's right stick scroll while the
// pointer is over it. Wheel and stick are read once per frame and turned into one scroll step
// per frame (a fifth of a step for the stick), whatever the device reports, so lists move at
// the same pace everywhere; the engine's own wheel events are swallowed so that the wheel does
// not scroll twice. Other scroll events (a touchpad's sideways swipe) reach the view as usual.
class CustomScrollView : public Engine::ScrollView,
                         public Engine::IPointerEnterHandler,
                         public Engine::IPointerExitHandler {
public:
    // When true, the engine's wheel events are ignored while the wheel turns (this view feeds
    // its own); true at construction.
    bool swallowMouseWheelScrolls = true;

    // True while the pointer is over the view or one of its children.
    bool IsMouseOver() const { return isMouseOver; }

    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;
    // While the pointer is over the view: scrolls by the wheel, then by the right stick.
    void OnUpdate() override;
    // Turns any vertical scroll into one sensitivity step up or down (a fifth of one from the
    // stick) and scrolls by it.
    void OnScroll(Engine::PointerEventData& data) override;

private:
    // Feeds one scroll of `y` from the wheel or the stick.
    void Feed(float y, bool fromGamepad);

    bool isMouseOver = false;
    // True while the scroll being handled comes from the gamepad.
    bool gamepad = false;
};

} // namespace Quellhorn::Core::UI
