#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace Quellhorn::Engine {

class RectTransform;

// How far the content of a scroll view may move.
enum class MovementType {
    Unrestricted = 0, // anywhere
    Clamped = 2,      // never past its edges: the viewport always shows content
};

// A scrolling area: a viewport (its own rectangle unless another is given) that shows part of a
// larger content rectangle, moved by dragging, by the wheel (`scrollSensitivity` canvas units
// per wheel step) or from code. Positions are normalised per axis: 0 shows the content's
// left or bottom edge, 1 its right or top edge. Clamped content that is smaller than the
// viewport stays at its top-left. Main paths: `OnScroll`, `ScrollIntoView`.
class ScrollView : public UiBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content() const { return contentRect.Get(); }
    void SetContent(RectTransform* value) { contentRect = value; }
    // The viewport; its own rectangle when none was set.
    RectTransform& viewport();
    void SetViewport(RectTransform* value) { viewportRect = value; }
    bool horizontal() const { return scrollX; }
    bool vertical() const { return scrollY; }
    void SetAxes(bool horizontalScroll, bool verticalScroll) {
        scrollX = horizontalScroll;
        scrollY = verticalScroll;
    }
    MovementType movementType() const { return movement; }
    void SetMovementType(MovementType value) { movement = value; }
    // Canvas units per wheel step.
    float scrollSensitivity() const { return sensitivity; }
    void SetScrollSensitivity(float value) { sensitivity = value; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    // Moves the content the least that shows all of `item` (a descendant of the content), or
    // as much of it as fits, its top-left first.
    void ScrollIntoView(RectTransform& item);
    // Moves the content by `delta` canvas units (the viewport's), then clamps.
    void MoveContent(Vector2 delta);
    // The content's bounds in the viewport's local space.
    Rect ContentBounds();
    // Keeps clamped content within its edges (the UI's layout calls it each frame).
    void Clamp();

    // Raised with the normalised position whenever the content moved.
    Event<Vector2> onValueChanged;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Rect BoundsOf(RectTransform& element);
    // Shifts the content's transform by a viewport-space offset.
    void Shift(Vector2 delta);

    Ref<RectTransform> contentRect;
    Ref<RectTransform> viewportRect;
    bool scrollX = false, scrollY = true;
    MovementType movement = MovementType::Clamped;
    float sensitivity = 1;
    bool dragging = false;
    Vector2 dragStartPointer;
    Vector2 dragStartContent;
};

} // namespace Quellhorn::Engine
