/*
 * Measures and places a row or a column with the same code, swapping axes by isVertical. ChildSize
 * settles one child's size, PreferredSize sums those into the group's own size, and Place turns
 * them into rectangles inside the area it is given.
 */
#include "engine/ui/BoxLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

Vector2 BoxLayoutGroup::ChildSize(RectTransform& child) const {
    Vector2 size = child.size();
    if (controlX || controlY) {
        Vector2 preferred = PreferredSizeOf(child);
        if (controlX)
            size.x = preferred.x;
        if (controlY)
            size.y = preferred.y;
    }
    return size;
}

Vector2 BoxLayoutGroup::PreferredSize() {
    const std::vector<RectTransform*>& children = Children();
    float along = 0, across = 0;
    for (RectTransform* child : children) {
        Vector2 size = ChildSize(*child);
        along += isVertical ? size.y : size.x;
        across = std::max(across, isVertical ? size.x : size.y);
    }
    // Three children of 20 with a gap of 5 come to 70. The check also keeps an empty group from
    // wrapping the unsigned count.
    if (children.size() > 1)
        along += gap * static_cast<float>(children.size() - 1);
    const Insets& pad = padding();
    Vector2 content = isVertical ? Vector2{across, along} : Vector2{along, across};
    return {content.x + pad.left + pad.right, content.y + pad.top + pad.bottom};
}

void BoxLayoutGroup::Place(const std::vector<RectTransform*>& children, Rect inner) {
    if (children.empty())
        return;
    float room = isVertical ? inner.height : inner.width;
    float crossRoom = isVertical ? inner.width : inner.height;
    bool controlAlong = isVertical ? controlY : controlX;
    bool expandAlong = isVertical ? expandY : expandX;
    bool expandAcross = isVertical ? expandX : expandY;
    bool controlAcross = isVertical ? controlX : controlY;

    float used = gap * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) {
        Vector2 size = ChildSize(*child);
        used += isVertical ? size.y : size.x;
    }
    // Spare room is shared only if the group also controls this axis. With a room of 100, two
    // children of 30 and a gap of 10, used is 70 and each child gets 15 more. Children that
    // overflow the room are not shrunk.
    float extra =
        expandAlong && controlAlong && used < room ? (room - used) / static_cast<float>(children.size()) : 0;
    if (extra > 0)
        used = room;
    // Along the line: x grows to the right, the column grows downward from the top.
    float start = AlignOffset(room, used, isVertical ? alignY() : alignX());
    float pen = start;
    for (RectTransform* child : children) {
        Vector2 size = ChildSize(*child);
        float length = (isVertical ? size.y : size.x) + extra;
        float thickness = isVertical ? size.x : size.y;
        if (expandAcross && controlAcross)
            thickness = crossRoom;
        float crossOffset = AlignOffset(crossRoom, thickness, isVertical ? alignX() : alignY());
        Rect area;
        // A rectangle starts at its lower edge while the pen counts down from the top: with
        // inner.y 0, height 100, pen 0 and length 30, the first child's y is 70.
        if (isVertical)
            area = {inner.x + crossOffset, inner.y + inner.height - pen - length, thickness, length};
        else
            area = {inner.x + pen, inner.y + inner.height - crossOffset - thickness, length, thickness};
        SetChildRect(*child, area);
        pen += length + gap;
    }
}

} // namespace Quellhorn::Engine
