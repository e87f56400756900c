#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace Quellhorn::Engine {

class RectTransform;

// Which way a slider's value grows.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between a minimum and a maximum, set by pressing or dragging along the slider (the
// handle's parent rectangle, else the fill's, else its own) or by navigation moves along its
// direction (a tenth of the range, or 1 for whole numbers). Its fill rectangle's anchors span
// from the start to the value and its handle's anchors sit at the value.
class Slider : public Selectable, public IDragHandler {
public:
    float minValue() const { return low; }
    float maxValue() const { return high; }
    // Sets both bounds (swapped when given the wrong way round) and re-clamps the value.
    void SetRange(float min, float max);
    bool wholeNumbers() const { return whole; }
    void SetWholeNumbers(bool value);
    float value() const { return current; }
    // Clamps (and rounds for whole numbers); raises `onValueChanged` when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    SliderDirection direction() const { return way; }
    void SetDirection(SliderDirection value);
    // The fill and the handle (not owned; either may be null).
    RectTransform* fillRect() const { return fill.Get(); }
    void SetFillRect(RectTransform* value);
    RectTransform* handleRect() const { return handle.Get(); }
    void SetHandleRect(RectTransform* value);

    // Raised with the new value.
    Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnMove(AxisEventData& data) override;

private:
    bool Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& data);
    bool horizontalAxis() const {
        return way == SliderDirection::LeftToRight || way == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return way == SliderDirection::RightToLeft || way == SliderDirection::TopToBottom;
    }

    float low = 0, high = 1;
    bool whole = false;
    float current = 0;
    SliderDirection way = SliderDirection::LeftToRight;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
};

} // namespace Quellhorn::Engine
