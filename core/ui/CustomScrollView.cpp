/*
 * Polls the wheel and the right stick while the pointer is over the view and feeds each as a
 * made-up scroll event into OnScroll, which evens out its size and passes it to the base view. The
 * swallow flag tells the two sources apart: it is lowered only while Feed runs.
 */
#include "core/ui/CustomScrollView.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/ui/EventData.h"

#include <limits>

namespace Quellhorn::Core::UI {

namespace {
bool WheelTurning() {
    Engine::Mouse* mouse = Engine::InputSystem::Current().mouse();
    return mouse && mouse->scroll().y != 0;
}
} // namespace

void CustomScrollView::OnPointerEnter(Engine::PointerEventData&) {
    isMouseOver = true;
}

void CustomScrollView::OnPointerExit(Engine::PointerEventData&) {
    isMouseOver = false;
}

void CustomScrollView::OnUpdate() {
    if (!isMouseOver)
        return;
    Engine::InputSystem& input = Engine::InputSystem::Current();
    if (Engine::Mouse* mouse = input.mouse(); mouse && mouse->scroll().y != 0)
        Feed(mouse->scroll().y, false);
    // Wheel and stick are handled separately, so both can scroll in the same frame.
    if (Engine::Gamepad* pad = input.gamepad()) {
        const float y = pad->stick(Engine::GamepadStick::Right).y;
        if (y != 0)
            Feed(y, true);
    }
}

void CustomScrollView::Feed(float y, bool fromGamepad) {
    Engine::PointerEventData data;
    data.scrollDelta = {0, y};
    gamepad = fromGamepad;
    // Must be lowered before OnScroll, which would otherwise drop the view's own wheel event too,
    // as the wheel is still turning.
    swallowMouseWheelScrolls = false;
    OnScroll(data);
    swallowMouseWheelScrolls = true;
}

void CustomScrollView::OnScroll(Engine::PointerEventData& data) {
    if (swallowMouseWheelScrolls && WheelTurning())
        return;
    Engine::Vector2 delta = data.scrollDelta;
    constexpr float epsilon = std::numeric_limits<float>::denorm_min();
    // The base view moves `scrollSensitivity` canvas units per unit of delta, so a unit delta
    // is one sensitivity step.
    if (delta.y < -epsilon)
        delta = {0, -1};
    else if (delta.y > epsilon)
        delta = {0, 1};
    // A stick value of -0.3 first becomes -1 and then -0.2. A delta with no vertical part skips
    // both branches above and keeps its sideways value.
    if (gamepad)
        delta = delta / 5;
    data.scrollDelta = delta;
    ScrollView::OnScroll(data);
}

} // namespace Quellhorn::Core::UI
