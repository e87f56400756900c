#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace Quellhorn::Engine {

class Canvas;
class CanvasGroup;
class Graphic;
class ICanvasCamera;
class LayoutElement;
class LayoutGroup;
class RectMask;
class ScrollView;
class Selectable;
class Transform;

// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the parent's
// rectangle that the corners follow), a pivot (the fraction of its own rectangle that sits at its
// position), the anchored position (the pivot's offset from the anchors' reference point) and the
// size delta (its size minus the anchors' span). The object's `Transform` stays the truth for the
// position, as everywhere in the engine, so moving or re-parenting the transform moves the
// rectangle; when the parent's rectangle changes size, the element keeps its anchored position.
// Units are the canvas's (screen pixels divided by the canvas's scale factor). It also holds the
// UI parts of its object (graphic, group, layout, mask, scroll view, selectable) for the UI's
// per-frame walk, and the screen rectangle found by the last layout.
class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // Makes a new active object named `name` with a RectTransform, under `parent` (null: a root
    // of the active scene), keeping its local values.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);
    static RectTransform& Create(std::string name, RectTransform& parent);

    Vector2 anchorMin() const { return minAnchor; }
    Vector2 anchorMax() const { return maxAnchor; }
    // Each anchor change keeps the anchored position.
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    // Sets the anchors and then the anchored position, as the two setters one after the other
    // would, for elements placed anew every frame (the rectangles are invalidated once).
    void SetAnchorsAndPosition(Vector2 min, Vector2 max, Vector2 position);
    // The same for a pass that places many elements under `parent` and measured it as
    // `parentArea` before: when `parent` is this element's parent, it is not asked again.
    void SetAnchorsAndPositionIn(const RectTransform& parent, const Rect& parentArea, Vector2 min, Vector2 max,
                                 Vector2 position);
    Vector2 pivot() const { return pivotPoint; }
    // Keeps the anchored position; the rectangle moves around the pivot.
    void SetPivot(Vector2 value);
    // The pivot's offset from the anchors' reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // Size minus the anchors' span of the parent's size.
    Vector2 sizeDelta() const { return deltaSize; }
    void SetSizeDelta(Vector2 value);
    // Sets the size whatever the anchors (the size delta takes up the difference).
    void SetSize(Vector2 size);
    // Distance of the bottom-left corner from the anchor minimum, and of the top-right corner
    // from the anchor maximum; setting them keeps the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsets(Vector2 min, Vector2 max);
    // Anchors to the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in local units, the pivot at (0, 0).
    Rect rect() const;
    Vector2 size() const { return rect().Size(); }
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;
    // The children's RectTransforms in child order, null for a child without one.
    const std::vector<RectTransform*>& childRects() const;
    // The children's RectTransforms whose objects are active in the hierarchy, in child order.
    const std::vector<RectTransform*>& activeChildRects() const;
    // The transforms of `activeChildRects`, index for index, as of its last call: a walk that
    // only asks whether each child has children of its own reads no child's RectTransform.
    const std::vector<const Transform*>& activeChildPlaces() const { return activePlaceList; }
    // True when the object has any child, without bringing the children's list up to date.
    bool hasChildren() const;
    // True when some child in `activeChildRects` has a part the events read (a selectable, a
    // layout, a scroll view, a canvas or a graphic that takes hits), children not counted. The
    // answer is kept until the lists are collected anew or some element's parts change.
    bool childrenTakeInput() const;
    // The nearest canvas at or above this element, or null.
    Canvas* canvas() const;
    // The screen rectangle (pixels) found by the last UI layout; empty before the first.
    Rect screenRect() const { return lastScreenRect; }

    // Converts `screen` into this element's local space through `camera` (null: overlay);
    // false when the element has no area to convert into (a zero scale).
    bool ScreenPointToLocalPoint(Vector2 screen, const ICanvasCamera* camera, Vector2& local) const;
    // True when `screen` falls inside the element's rectangle.
    bool ContainsScreenPoint(Vector2 screen, const ICanvasCamera* camera) const;
    // The screen pixel of a world point through `camera` (null: overlay, the identity).
    static Vector2 WorldToScreenPoint(const ICanvasCamera* camera, Vector3 world);

    // The enabled UI parts on this object, kept by the parts themselves as they are enabled and
    // disabled; the UI's walk reads them.
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    LayoutElement* layoutElement = nullptr;
    ScrollView* scroll = nullptr;
    RectMask* mask = nullptr;
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    Canvas* ownCanvas = nullptr;

    // Shifts the position when the parent's rectangle changed since the last call, so that the
    // anchored position is kept; the UI's layout calls it parents first.
    void FollowParent();
    // `FollowParent` and `rect()` for the UI's layout, which measured `parent` as `parentArea` in
    // this pass before laying out its children: when `parent` is this element's parent, they do
    // not ask it again.
    void FollowParentIn(const RectTransform& parent, const Rect& parentArea);
    Rect rectIn(const RectTransform& parent, const Rect& parentArea) const;
    // Records the screen rectangle of this layout pass (the UI's walk).
    void SetScreenRect(Rect value) { lastScreenRect = value; }
    // Forgets every cached rectangle (the UI's layout, before each pass).
    static void InvalidateRects() { ++rectEpoch; }
    // A count that moves whenever a RectTransform is made or destroyed, so that a raw pointer to
    // one found earlier on the same object is known to be still the one a lookup would find.
    static uint64_t madeCount() { return rectsMade; }
    // The object's transform, as `transform()`, but read from the element's own fields.
    Transform& Place() const;
    // True when the element's graphic takes hits (false without a graphic).
    bool graphicTakesHits() const { return graphicHits; }
    // True when the element has a part the events read (see `childrenTakeInput`).
    bool hasInputParts() const { return selectable || layout || scroll || ownCanvas || graphicHits; }
    // The parts call it whenever one of those they set may have come or gone, so that every
    // kept `childrenTakeInput` is asked again.
    static void InputPartsChanged() { ++inputEpoch; }
    // Ask the processor for what the UI's walk reads, for a walk over many siblings that calls
    // them in turn some places ahead of each element: first the element itself, then its
    // transform and graphic (read from the element), then what the graphic draws from. Without
    // `drawing`, only what the events read of an element that takes no part in them.
    void PrefetchSelf(bool drawing = true) const;
    // The same for a placement of the element (`SetAnchorsAndPosition`).
    void PrefetchPlacement() const;
    void PrefetchParts(bool drawing) const;
    void PrefetchContent(float pixelScale) const;

    // Tell the parent's list of active children that this element's object came or went.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Graphic;
    // Sets both anchors, forgetting the cached rectangles when their span changes.
    void SetAnchorValues(Vector2 min, Vector2 max);
    void ReportActivity();
    void ChildActivityChanged(RectTransform& child) const;
    // Kept by the graphic; a change is one of the parts the events read.
    void SetGraphicHits(bool value) {
        if (value != graphicHits)
            InputPartsChanged();
        graphicHits = value;
    }
    void CollectActiveChildren() const;
    void GatherActiveChildren() const;

    Vector2 Reference() const;
    // The anchors' reference point in the parent's rectangle `area`.
    Vector2 ReferenceIn(const Rect& area) const;
    // The rectangle for a parent transform of `parentSize`, from the cache when it still holds.
    Rect RectFor(const Transform* parentTransform, Vector2 parentSize) const;
    // Puts the pivot at `value` from the anchors' reference point `reference`.
    void PlaceAt(Vector2 reference, Vector2 value);
    // Shifts the position by the move of the reference point since the last call under `parent`.
    void Follow(const Transform* parent, Vector2 reference);

    // A rectangle is kept until some rectangle's own values change (or a layout pass begins) or
    // its parent's size changes, so a walk does not measure each ancestor again for every
    // descendant.
    static inline uint64_t rectEpoch = 1;
    // Moves whenever a RectTransform is made or destroyed: with the children's list, it tells
    // when the children's RectTransforms must be looked up again.
    static inline uint64_t rectsMade = 0;
    // Moves whenever an element's parts the events read may have changed, or an element that has
    // such parts came or went from its parent's active list.
    static inline uint64_t inputEpoch = 1;

    // What the UI's walks and a per-frame placement read of an element comes first, right after
    // the parts above, so that thousands of floating texts cost a few cache lines each: the events
    // read the parts, the flag and the transform; a placement (`SetAnchorsAndPosition`) the fields
    // up to `followedReference`; the layout all up to `lastScreenRect`. The lists of children,
    // read only by elements that have some, come after.
    mutable Transform* place = nullptr;
    // True while `graphic` is set and takes hits (kept by the graphic), so that the events need
    // not read the graphic of an element to learn it is no target.
    bool graphicHits = false;
    mutable bool parentLooked = false;
    bool following = false;

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 deltaSize{100, 100};

    // The parent's RectTransform as last looked up, for the parent transform and the count of
    // RectTransforms made and destroyed at that time.
    mutable RectTransform* cachedParent = nullptr;
    mutable const Transform* cachedParentTransform = nullptr;
    mutable uint64_t parentLookedAt = 0;
    const Transform* followedParent = nullptr;
    Vector2 followedReference;

    mutable uint64_t cachedEpoch = 0;
    mutable const Transform* cachedFor = nullptr;
    mutable Rect cachedRect;
    mutable Vector2 cachedParentSize;
    Rect lastScreenRect{};

    mutable uint64_t childrenLooked = 0;
    mutable std::vector<const Transform*> childPlaces;
    mutable std::vector<RectTransform*> childRectList;
    // The children active in the hierarchy, as one bit per index into `childRectList` and as
    // pointers in sibling order: collected with the children's list and then kept by the
    // children's own enabling and disabling, so that a walk over a pool of mostly inactive
    // elements never reads the inactive ones. A change flips its bit and leaves the pointers to
    // be gathered from the bits at the next ask: a burst of pooled labels turning on and off
    // under one canvas then costs a bit each rather than a shift of the whole list each. A
    // disabled child's RectTransform hears nothing of its object's activity, so while one is
    // disabled the list is collected anew on every ask.
    mutable std::vector<uint64_t> activeBits;
    mutable std::vector<RectTransform*> activeRectList;
    mutable std::vector<const Transform*> activePlaceList;
    // `childrenTakeInput`'s answer and the `inputEpoch` it holds for (0: none kept).
    mutable uint64_t inputCheckedAt = 0;
    mutable bool childInput = true;
    mutable bool activeUnheard = false;
    mutable bool activeListStale = false;
    // This element's index in its parent's `childRectList` as last found, and the parent that
    // last collected it, at the count of RectTransforms made then (so known to be alive while
    // the count stays).
    mutable uint32_t siblingIndexSeen = 0;
    mutable const RectTransform* collectedBy = nullptr;
    mutable uint64_t collectedAt = 0;
};

} // namespace Quellhorn::Engine
