#pragma once

#include "engine/Math.h"
#include "engine/ui/Insets.h"
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace Quellhorn::Engine {

class RectTransform;

// Where a layout group puts its block of children when they do not fill it: rows upper,
// middle, lower; columns left, centre, right.
enum class ChildAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The base of the layout groups: places the active children of its object, in child order,
// inside its rectangle less the padding, during the UI's layout (parents before children, so
// a group's own size is final when it places its children). It anchors each child at its own
// top-left corner. With `fitWidth` or `fitHeight` the group first resizes its own rectangle to
// its preferred size on that axis (a list that grows with its items).
class LayoutGroup : public UiBehaviour {
public:
    const Insets& padding() const { return insets; }
    void SetPadding(Insets value) { insets = value; }
    ChildAlignment childAlignment() const { return alignment; }
    void SetChildAlignment(ChildAlignment value) { alignment = value; }
    bool fitWidth() const { return fitX; }
    bool fitHeight() const { return fitY; }
    void SetFitToContent(bool width, bool height) {
        fitX = width;
        fitY = height;
    }

    // Resizes (when fitting) and places the children now.
    void Arrange();
    // The size that holds every child at its preferred size, padding included.
    virtual Vector2 PreferredSize() = 0;
    // The preferred size of any element: its layout element's values, its group's, its graphic's
    // (a label's text, an image's picture), or its current size.
    static Vector2 PreferredSizeOf(RectTransform& element);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Places the children inside `inner` (own local units, padding removed).
    virtual void Place(const std::vector<RectTransform*>& children, Rect inner) = 0;
    // The children taking part: active, with a RectTransform, not ignoring layout.
    const std::vector<RectTransform*>& Children();
    // Sets a child's rectangle to `area` (the group's local units).
    void SetChildRect(RectTransform& child, Rect area);
    // The offset of a block `used` long in `room` along an axis (0 start, 0.5 middle, 1 end).
    static float AlignOffset(float room, float used, float fraction) { return (room - used) * fraction; }
    float alignX() const { return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f; }
    // 0 at the top, 1 at the bottom.
    float alignY() const { return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f; }

private:
    Insets insets;
    ChildAlignment alignment = ChildAlignment::UpperLeft;
    bool fitX = false, fitY = false;
    std::vector<RectTransform*> scratch;
};

} // namespace Quellhorn::Engine
