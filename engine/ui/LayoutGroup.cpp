/*
 * Enabling puts the group in its RectTransform's layout slot, where PreferredSizeOf finds it when
 * a group is nested in another. Arrange settles the group's own size, then passes the gathered
 * children and the padded area to the derived Place. SetChildRect turns an area in the group's
 * pivot-based units into a child's anchors, size and position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Quellhorn::Engine {

void LayoutGroup::OnEnable() {
    rectTransform().layout = this;
    RectTransform::InputPartsChanged();
}

void LayoutGroup::OnDisable() {
    // Another group may have taken the slot since, so it is cleared only while it still points
    // here.
    if (RectTransform* rect = existingRect(); rect && rect->layout == this)
        rect->layout = nullptr;
}

Vector2 LayoutGroup::PreferredSizeOf(RectTransform& element) {
    Vector2 size = element.size();
    Vector2 own;
    bool known = false;
    if (element.layout) {
        own = element.layout->PreferredSize();
        known = true;
    } else if (element.graphic) {
        known = element.graphic->PreferredSize(own);
    }
    if (known)
        size = own;
    // Each axis is overridden on its own; a negative value leaves the measured size.
    if (const LayoutElement* overrides = element.layoutElement) {
        if (overrides->preferredWidth() >= 0)
            size.x = overrides->preferredWidth();
        if (overrides->preferredHeight() >= 0)
            size.y = overrides->preferredHeight();
    }
    return size;
}

const std::vector<RectTransform*>& LayoutGroup::Children() {
    // The buffer is reused, so the next call on this group changes the list returned earlier.
    scratch.clear();
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy())
            continue;
        RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect || (rect->layoutElement && rect->layoutElement->ignoreLayout()))
            continue;
        scratch.push_back(rect);
    }
    return scratch;
}

void LayoutGroup::SetChildRect(RectTransform& child, Rect area) {
    Rect own = rectTransform().rect();
    Vector2 topLeft{0, 1};
    if (child.anchorMin() != topLeft || child.anchorMax() != topLeft)
        child.SetAnchors(topLeft, topLeft);
    if (child.sizeDelta() != area.Size())
        child.SetSizeDelta(area.Size());
    Vector2 pivot = child.pivot();
    Vector2 top = {own.x, own.y + own.height};
    // Offset of the child's pivot from the group's top-left corner, so y is negative going down:
    // with top (-50, 50), area {-40, 20, 30, 20} and a centred pivot, it is (25, -20).
    Vector2 position{area.x + pivot.x * area.width - top.x, area.y + pivot.y * area.height - top.y};
    if (child.anchoredPosition() != position)
        child.SetAnchoredPosition(position);
}

void LayoutGroup::Arrange() {
    RectTransform& own = rectTransform();
    if (fitX || fitY) {
        Vector2 preferred = PreferredSize();
        Vector2 current = own.size();
        Vector2 wanted{fitX ? preferred.x : current.x, fitY ? preferred.y : current.y};
        if (wanted != current)
            own.SetSize(wanted);
    }
    // Read after SetSize, so the children are placed in the fitted rectangle.
    Rect area = own.rect();
    Rect inner{area.x + insets.left, area.y + insets.bottom, area.width - insets.left - insets.right,
               area.height - insets.bottom - insets.top};
    Place(Children(), inner);
}

} // namespace Quellhorn::Engine
