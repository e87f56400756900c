/*
 * Keeps a value for a range and shows it through the anchors of a fill and a handle rectangle.
 * Pointer, navigation and code changes of the value end in `Set`, which limits it, updates the
 * anchors and then raises the event. While the slider is inactive or not interactable, pointers
 * don't change the value and moves go to `Selectable`'s navigation.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Quellhorn::Engine {

void Slider::SetRange(float min, float max) {
    if (min > max)
        std::swap(min, max);
    low = min;
    high = max;
    // Setting the value again limits it to the new range. `Set` updates the anchors even when the
    // value stays the same: 5 lies at 0.5 of 0 to 10 but at 0.25 of 0 to 20.
    Set(current, true);
}

void Slider::SetWholeNumbers(bool value) {
    whole = value;
    Set(current, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    return high > low ? (current - low) / (high - low) : 0;
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::LerpUnclamped(low, high, Mathf::Clamp01(value)));
}

void Slider::SetDirection(SliderDirection value) {
    way = value;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* value) {
    fill = value;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* value) {
    handle = value;
    UpdateVisuals();
}

bool Slider::Set(float value, bool notify) {
    // NaN becomes the lower end; if stored, it would compare as changed on every call.
    float clamped = std::isnan(value) ? low : Mathf::Clamp(value, low, high);
    if (whole)
        clamped = std::round(clamped);
    bool changed = clamped != current;
    current = clamped;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged(current);
    return changed;
}

// At 0.25 on a horizontal slider the fill spans 0 to 0.25 and the handle sits at 0.25; reversed,
// the fill spans 0.75 to 1 and the handle sits at 0.75.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontalAxis() ? 0 : 1;
    if (RectTransform* shown = fill.Get()) {
        Vector2 min{0, 0}, max{1, 1};
        if (reversed())
            (axis == 0 ? min.x : min.y) = 1 - n;
        else
            (axis == 0 ? max.x : max.y) = n;
        shown->SetAnchors(min, max);
    }
    if (RectTransform* knob = handle.Get()) {
        float at = reversed() ? 1 - n : n;
        Vector2 min{0, 0}, max{1, 1};
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        knob->SetAnchors(min, max);
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    // The pointer is measured in the parent, the rectangle that the anchors divide, so that both
    // use the same scale.
    RectTransform* area = handle ? handle->parentRect() : (fill ? fill->parentRect() : nullptr);
    if (!area)
        area = &rectTransform();
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(data.position, data.camera, local))
        return;
    Rect box = area->rect();
    float n = horizontalAxis() ? Mathf::InverseLerp(box.x, box.x + box.width, local.x)
                               : Mathf::InverseLerp(box.y, box.y + box.height, local.y);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (isActiveAndEnabled() && IsInteractable())
        FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (isActiveAndEnabled() && IsInteractable())
        FollowPointer(data);
}

void Slider::OnMove(AxisEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(data);
        return;
    }
    // A tenth of the range is 5 for 0 to 50. At either end a move along the axis is still used, so
    // it doesn't leave the slider.
    float step = whole ? 1 : (high - low) * 0.1f;
    bool along = horizontalAxis()
                     ? (data.moveDir == MoveDirection::Left || data.moveDir == MoveDirection::Right)
                     : (data.moveDir == MoveDirection::Up || data.moveDir == MoveDirection::Down);
    if (!along) {
        Selectable::OnMove(data);
        return;
    }
    bool increase = data.moveDir == MoveDirection::Right || data.moveDir == MoveDirection::Up;
    if (reversed())
        increase = !increase;
    SetValue(current + (increase ? step : -step));
    data.Use();
}

} // namespace Quellhorn::Engine
