/*
 * Scrolls by changing the content's local position; no scroll offset is stored, so positions are
 * worked out from the current bounds on each call. Dragging, the wheel and `ScrollIntoView` go
 * through `MoveContent`, which drops the axes that are off, shifts, clamps and raises the event.
 * `SetNormalizedPosition` does its own shift, then the same clamp and event. Bounds and offsets
 * are in the viewport's local space, and `Shift` converts them for the content's parent.
 */
#include "engine/ui/ScrollView.h"

#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void ScrollView::OnEnable() {
    rectTransform().scroll = this;
    RectTransform::InputPartsChanged();
}

void ScrollView::OnDisable() {
    if (RectTransform* rect = existingRect(); rect && rect->scroll == this)
        rect->scroll = nullptr;
    dragging = false;
}

RectTransform& ScrollView::viewport() {
    return viewportRect ? *viewportRect : rectTransform();
}

// Takes the box around all four corners, because an element turned relative to the viewport can
// have its extremes at any of them. The inverted start values make the first corner replace both
// `min` and `max`.
Rect ScrollView::BoundsOf(RectTransform& element) {
    Vector3 corners[4];
    element.GetWorldCorners(corners);
    const Transform& view = viewport().transform();
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (const Vector3& corner : corners) {
        Vector3 local = view.InverseTransformPoint(corner);
        min = {std::min(min.x, local.x), std::min(min.y, local.y)};
        max = {std::max(max.x, local.x), std::max(max.y, local.y)};
    }
    return Rect::MinMax(min, max);
}

Rect ScrollView::ContentBounds() {
    RectTransform* holder = content();
    return holder ? BoundsOf(*holder) : Rect{};
}

// Goes from viewport units to world units and on to the parent's. With a viewport scale of 2 and a
// parent scale of 4, unrotated, a delta of 10 is 20 in the world and 5 in the local position.
void ScrollView::Shift(Vector2 delta) {
    RectTransform* holder = content();
    if (!holder || (delta.x == 0 && delta.y == 0))
        return;
    Transform& place = holder->transform();
    // The offset is in viewport units; the content's parent may be scaled differently.
    const Transform& view = viewport().transform();
    Vector3 world = view.TransformDirection(Vector3{delta.x, delta.y, 0});
    world = Vector3::Scale(world, view.lossyScale());
    Vector3 local = place.parent() ? place.parent()->InverseTransformDirection(world) : world;
    if (place.parent()) {
        Vector3 parentScale = place.parent()->lossyScale();
        // A parent axis scaled to zero gets no movement instead of a division by zero.
        local = {parentScale.x != 0 ? local.x / parentScale.x : 0,
                 parentScale.y != 0 ? local.y / parentScale.y : 0, 0};
    }
    place.SetLocalPosition(place.localPosition() + Vector3{local.x, local.y, 0});
}

void ScrollView::MoveContent(Vector2 delta) {
    if (!scrollX)
        delta.x = 0;
    if (!scrollY)
        delta.y = 0;
    Shift(delta);
    Clamp();
    onValueChanged(normalizedPosition());
}

void ScrollView::Clamp() {
    RectTransform* holder = content();
    if (!holder || movement != MovementType::Clamped)
        return;
    // A content list that sizes itself to its items must be measured before it is clamped.
    if (holder->layout)
        holder->layout->Arrange();
    Rect view = viewport().rect();
    Rect bounds = ContentBounds();
    Vector2 delta;
    // Content wider than the view can leave a gap on one side at most, so one correction per axis
    // is enough. A view from 0 to 100 with content from 20 to 320 gets -20.
    if (scrollX) {
        if (bounds.width <= view.width)
            delta.x = view.x - bounds.x;
        else if (bounds.x > view.x)
            delta.x = view.x - bounds.x;
        else if (bounds.x + bounds.width < view.x + view.width)
            delta.x = view.x + view.width - bounds.x - bounds.width;
    }
    if (scrollY) {
        float top = view.y + view.height, contentTop = bounds.y + bounds.height;
        if (bounds.height <= view.height)
            delta.y = top - contentTop;
        else if (contentTop < top)
            delta.y = top - contentTop;
        else if (bounds.y > view.y)
            delta.y = view.y - bounds.y;
    }
    if (std::fabs(delta.x) > 1e-4f || std::fabs(delta.y) > 1e-4f)
        Shift(delta);
}

Vector2 ScrollView::normalizedPosition() {
    Rect view = viewport().rect();
    Rect bounds = ContentBounds();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize, float whenFits) {
        float range = contentSize - viewSize;
        // For a view from 0 to 100 and content from -50 to 250 this is 50 / 200 = 0.25. Content
        // that fits has no range to divide by and reports a fixed value, 0 across and 1 up.
        return range > 1e-4f ? (viewMin - contentMin) / range : whenFits;
    };
    return {axis(view.x, view.width, bounds.x, bounds.width, 0),
            axis(view.y, view.height, bounds.y, bounds.height, 1)};
}

void ScrollView::SetNormalizedPosition(Vector2 value) {
    Rect view = viewport().rect();
    Rect bounds = ContentBounds();
    Vector2 delta;
    // Solves the formula of `normalizedPosition` for the content's edge: 0.5 with a view from 0 to
    // 100 and content 300 wide puts the left edge at -100. Values outside 0 to 1 are limited only
    // by `Clamp`.
    if (bounds.width > view.width)
        delta.x = (view.x - value.x * (bounds.width - view.width)) - bounds.x;
    if (bounds.height > view.height)
        delta.y = (view.y - value.y * (bounds.height - view.height)) - bounds.y;
    Shift(delta);
    Clamp();
    onValueChanged(normalizedPosition());
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollView::ScrollIntoView(RectTransform& item) {
    Rect view = viewport().rect();
    Rect bounds = BoundsOf(item);
    Vector2 delta;
    // Bottom and right first, so that an item taller or wider than the view ends at its top-left.
    if (bounds.x + bounds.width > view.x + view.width)
        delta.x = view.x + view.width - (bounds.x + bounds.width);
    if (bounds.x + delta.x < view.x)
        delta.x = view.x - bounds.x;
    if (bounds.y < view.y)
        delta.y = view.y - bounds.y;
    if (bounds.y + bounds.height + delta.y > view.y + view.height)
        delta.y = view.y + view.height - (bounds.y + bounds.height);
    MoveContent(delta);
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
    Vector2 local;
    // From the press, so that the content keeps under the finger across the drag threshold.
    if (!viewport().ScreenPointToLocalPoint(data.pressPosition, data.camera, local))
        return;
    dragging = true;
    dragStartPointer = local;
    RectTransform* holder = content();
    dragStartContent = holder ? Vector2(holder->transform().localPosition()) : Vector2{};
}

// The target comes from the drag's start, not the last event, so a pointer that went 50 past the
// point where clamping stopped the content has to come back those 50 before the content moves
// again.
void ScrollView::OnDrag(PointerEventData& data) {
    RectTransform* holder = content();
    Vector2 local;
    if (!dragging || !holder || !viewport().ScreenPointToLocalPoint(data.position, data.camera, local))
        return;
    // Where the content would be without clamping, relative to where the drag found it.
    Vector2 wanted = dragStartContent + (local - dragStartPointer);
    Vector2 now = holder->transform().localPosition();
    MoveContent(wanted - now);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollView::OnScroll(PointerEventData& data) {
    Vector2 delta = data.scrollDelta;
    // A wheel on a view that scrolls only one way scrolls that way.
    if (scrollY && !scrollX && std::fabs(delta.x) > std::fabs(delta.y))
        delta = {0, delta.x};
    if (scrollX && !scrollY && std::fabs(delta.y) > std::fabs(delta.x))
        delta = {delta.y, 0};
    // Turning the wheel away shows what is above: the content moves down.
    MoveContent({delta.x * sensitivity, -delta.y * sensitivity});
    // Used even when clamping left the content where it was.
    data.Use();
}

} // namespace Quellhorn::Engine
