#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Quellhorn::Engine {

// Lays the children out in one row (horizontal) or one column (vertical), `spacing` apart,
// first child at the left or the top. On each axis the group either keeps each child's own
// size, gives it its preferred size (`controlChildSize`), and may stretch children to fill the
// room (`forceExpand`: along the line the spare room is shared equally, across it each child
// takes the whole height or width).
class BoxLayoutGroup : public LayoutGroup {
public:
    // Canvas units between neighbours.
    float spacing() const { return gap; }
    void SetSpacing(float value) { gap = value; }
    bool controlChildWidth() const { return controlX; }
    bool controlChildHeight() const { return controlY; }
    void SetControlChildSize(bool width, bool height) {
        controlX = width;
        controlY = height;
    }
    bool forceExpandWidth() const { return expandX; }
    bool forceExpandHeight() const { return expandY; }
    void SetForceExpand(bool width, bool height) {
        expandX = width;
        expandY = height;
    }

    Vector2 PreferredSize() override;

protected:
    explicit BoxLayoutGroup(bool vertical) : isVertical(vertical) {}
    void Place(const std::vector<RectTransform*>& children, Rect inner) override;

private:
    Vector2 ChildSize(RectTransform& child) const;

    bool isVertical;
    float gap = 0;
    bool controlX = false, controlY = false;
    bool expandX = false, expandY = false;
};

// A row of children, left to right.
class HorizontalLayoutGroup : public BoxLayoutGroup {
public:
    HorizontalLayoutGroup() : BoxLayoutGroup(false) {}
};

// A column of children, top to bottom.
class VerticalLayoutGroup : public BoxLayoutGroup {
public:
    VerticalLayoutGroup() : BoxLayoutGroup(true) {}
};

} // namespace Quellhorn::Engine
