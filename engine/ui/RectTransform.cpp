#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasCamera.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Quellhorn::Engine {

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    GameObject& object =
        parent ? GameObject::Create(std::move(name), *parent) : GameObject::Create(std::move(name));
    return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(std::string name, RectTransform& parent) {
    return Create(std::move(name), &parent.transform());
}

RectTransform::RectTransform() {
    ++rectsMade;
}

RectTransform::~RectTransform() {
    ++rectsMade;
}

Transform& RectTransform::Place() const {
    if (!place)
        place = &transform();
    return *place;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parentTransform = Place().parent();
    if (parentLooked && parentTransform == cachedParentTransform && parentLookedAt == rectsMade)
        return cachedParent;
    // A new parent may change the size of everything below this element.
    if (parentLooked)
        ++rectEpoch;
    parentLooked = true;
    parentLookedAt = rectsMade;
    cachedParentTransform = parentTransform;
    cachedParent = parentTransform ? parentTransform->gameObject().GetComponent<RectTransform>() : nullptr;
    return cachedParent;
}

const std::vector<RectTransform*>& RectTransform::childRects() const {
    // Components are only ever added to an object, so a child's first RectTransform stays the
    // same until one is made or destroyed somewhere.
    const TransformList& children = Place().children();
    if (childrenLooked == rectsMade &&
        std::equal(children.begin(), children.end(), childPlaces.begin(), childPlaces.end()))
        return childRectList;
    childrenLooked = rectsMade;
    childPlaces.assign(children.begin(), children.end());
    childRectList.clear();
    for (const Transform* child : children)
        childRectList.push_back(child->gameObject().GetComponent<RectTransform>());
    CollectActiveChildren();
    return childRectList;
}

void RectTransform::CollectActiveChildren() const {
    activeBits.assign((childRectList.size() + 63) / 64, 0);
    activeRectList.clear();
    activePlaceList.clear();
    inputCheckedAt = 0;
    activeUnheard = false;
    activeListStale = false;
    for (size_t i = 0; i < childRectList.size(); ++i) {
        RectTransform* child = childRectList[i];
        if (!child)
            continue;
        child->siblingIndexSeen = static_cast<uint32_t>(i);
        child->collectedBy = this;
        child->collectedAt = rectsMade;
        activeUnheard = activeUnheard || !child->enabled();
        if (child->gameObject().activeInHierarchy()) {
            activeBits[i / 64] |= uint64_t{1} << (i % 64);
            activeRectList.push_back(child);
            activePlaceList.push_back(childPlaces[i]);
        }
    }
}

void RectTransform::GatherActiveChildren() const {
    activeListStale = false;
    activeRectList.clear();
    activePlaceList.clear();
    for (size_t word = 0; word < activeBits.size(); ++word)
        for (uint64_t bits = activeBits[word]; bits != 0; bits &= bits - 1) {
            const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            activeRectList.push_back(childRectList[index]);
            activePlaceList.push_back(childPlaces[index]);
        }
}

bool RectTransform::childrenTakeInput() const {
    // The children that came or went since the answer was kept told `inputEpoch` if they have
    // such parts, so a list gathered anew from the bits keeps the answer.
    if (inputCheckedAt == inputEpoch)
        return childInput;
    childInput = std::any_of(activeRectList.begin(), activeRectList.end(),
                             [](const RectTransform* child) { return child->hasInputParts(); });
    inputCheckedAt = inputEpoch;
    return childInput;
}

bool RectTransform::hasChildren() const {
    return !Place().children().empty();
}

const std::vector<RectTransform*>& RectTransform::activeChildRects() const {
    childRects();
    if (activeUnheard)
        CollectActiveChildren();
    else if (activeListStale)
        GatherActiveChildren();
    return activeRectList;
}

void RectTransform::OnEnable() {
    ReportActivity();
}

void RectTransform::OnDisable() {
    ReportActivity();
}

void RectTransform::ReportActivity() {
    const RectTransform* parent = parentRect();
    // Moved away from the parent that listed it: should it come back before that parent looks
    // again, the lists would still match the children but not this child's activity.
    if (collectedBy && collectedBy != parent && collectedAt == rectsMade)
        collectedBy->childrenLooked = 0;
    if (parent)
        parent->ChildActivityChanged(*this);
}

void RectTransform::ChildActivityChanged(RectTransform& child) const {
    // Its parts' own enabling tells of most; a canvas keeps its mark while switched off.
    if (child.hasInputParts())
        InputPartsChanged();
    // Lists that no longer match the children are collected anew at the next ask anyway.
    if (childrenLooked != rectsMade || activeUnheard)
        return;
    if (!child.enabled()) {
        activeUnheard = true;
        return;
    }
    uint32_t index = child.siblingIndexSeen;
    if (index >= childRectList.size() || childRectList[index] != &child) {
        auto found = std::find(childRectList.begin(), childRectList.end(), &child);
        if (found == childRectList.end())
            return;
        index = static_cast<uint32_t>(found - childRectList.begin());
        child.siblingIndexSeen = index;
    }
    uint64_t& word = activeBits[index / 64];
    const uint64_t bit = uint64_t{1} << (index % 64);
    const bool listed = (word & bit) != 0;
    if (child.gameObject().activeInHierarchy() != listed) {
        word ^= bit;
        activeListStale = true;
    }
}

namespace {

// Asks for every cache line that holds a byte of [begin, end). Always inlined, as the prefetch
// helpers are: a call holding nothing but prefetches may be dropped.
[[gnu::always_inline]] inline void PrefetchRange(const void* begin, const void* end) {
    PrefetchSpan(begin, static_cast<size_t>(static_cast<const char*>(end) - static_cast<const char*>(begin)));
}

} // namespace

void RectTransform::PrefetchSelf(bool drawing) const {
    PrefetchRange(&group, drawing ? static_cast<const void*>(&lastScreenRect + 1) : &following + 1);
}

void RectTransform::PrefetchPlacement() const {
    PrefetchRange(&place, &followedReference + 1);
}

void RectTransform::PrefetchParts(bool drawing) const {
    if (!place)
        return;
    // The walk reads the local values and the list of children; the events only the list.
    const TransformList& children = place->children();
    PrefetchRange(drawing ? static_cast<const void*>(place) : &children, &children + 1);
    if (drawing)
        PrefetchLines(graphic, Graphic::prefetchedLines);
}

void RectTransform::PrefetchContent(float pixelScale) const {
    if (graphic)
        graphic->PrefetchForDraw(pixelScale);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == deltaSize)
        return;
    deltaSize = value;
    ++rectEpoch;
}

Rect RectTransform::rect() const {
    const Transform* parentTransform = Place().parent();
    Vector2 parentSize;
    if (const RectTransform* parent = parentRect())
        parentSize = parent->rect().Size();
    return RectFor(parentTransform, parentSize);
}

Rect RectTransform::RectFor(const Transform* parentTransform, Vector2 parentSize) const {
    // Each ancestor answers from its own cache, so checking the parent's size keeps this one
    // right when a whole branch moved or resized, at the cost of a walk up the tree.
    if (cachedEpoch == rectEpoch && cachedFor == parentTransform && cachedParentSize == parentSize)
        return cachedRect;
    Vector2 span = Vector2::Scale(parentSize, maxAnchor - minAnchor) + deltaSize;
    cachedRect = {-pivotPoint.x * span.x, -pivotPoint.y * span.y, span.x, span.y};
    cachedEpoch = rectEpoch;
    cachedFor = parentTransform;
    cachedParentSize = parentSize;
    return cachedRect;
}

Vector2 RectTransform::Reference() const {
    const RectTransform* parent = parentRect();
    if (!parent)
        return {};
    return ReferenceIn(parent->rect());
}

Vector2 RectTransform::ReferenceIn(const Rect& area) const {
    Vector2 fraction = minAnchor + Vector2::Scale(maxAnchor - minAnchor, pivotPoint);
    return area.Min() + Vector2::Scale(area.Size(), fraction);
}

Vector2 RectTransform::anchoredPosition() const {
    // A parent resized since the last layout has not shifted this element yet; measure from
    // the reference it was placed against, which is what the shift will preserve.
    bool followed = following && followedParent == Place().parent();
    Vector2 reference = followed ? followedReference : Reference();
    return Vector2(Place().localPosition()) - reference;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    PlaceAt(Reference(), value);
}

void RectTransform::PlaceAt(Vector2 reference, Vector2 value) {
    Transform& self = Place();
    Vector3 local = self.localPosition();
    Vector3 moved{reference.x + value.x, reference.y + value.y, local.z};
    // An element put back where it is leaves its world matrix (and its children's) as it is.
    if (!(moved == local))
        self.SetLocalPosition(moved);
    following = true;
    followedParent = self.parent();
    followedReference = reference;
}

void RectTransform::FollowParent() {
    const Transform* parent = Place().parent();
    Follow(parent, Reference());
}

void RectTransform::FollowParentIn(const RectTransform& parent, const Rect& parentArea) {
    if (parentRect() != &parent)
        return FollowParent();
    Follow(Place().parent(), ReferenceIn(parentArea));
}

Rect RectTransform::rectIn(const RectTransform& parent, const Rect& parentArea) const {
    if (parentRect() != &parent)
        return rect();
    return RectFor(Place().parent(), parentArea.Size());
}

void RectTransform::Follow(const Transform* parent, Vector2 reference) {
    if (!following || parent != followedParent) {
        // New here (or re-parented, which already placed the transform): take the position as it is.
        following = true;
        followedParent = parent;
        followedReference = reference;
        return;
    }
    if (reference == followedReference)
        return;
    Vector3 local = Place().localPosition();
    local.x += reference.x - followedReference.x;
    local.y += reference.y - followedReference.y;
    Place().SetLocalPosition(local);
    followedReference = reference;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, maxAnchor);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(minAnchor, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // The same anchors keep the anchored position as they are.
    if (min == minAnchor && max == maxAnchor)
        return;
    Vector2 kept = anchoredPosition();
    SetAnchorValues(min, max);
    SetAnchoredPosition(kept);
}

void RectTransform::SetAnchorsAndPosition(Vector2 min, Vector2 max, Vector2 position) {
    // The position kept by changing the anchors is replaced at once, so it is not worked out.
    SetAnchorValues(min, max);
    SetAnchoredPosition(position);
}

void RectTransform::SetAnchorsAndPositionIn(const RectTransform& parent, const Rect& parentArea, Vector2 min,
                                            Vector2 max, Vector2 position) {
    SetAnchorValues(min, max);
    if (parentRect() != &parent)
        return SetAnchoredPosition(position);
    PlaceAt(ReferenceIn(parentArea), position);
}

void RectTransform::SetAnchorValues(Vector2 min, Vector2 max) {
    // The rectangle's size depends only on the anchors' span: anchors that move together (an
    // element pinned to a point that moves) leave every rectangle as it was.
    if (!(max - min == maxAnchor - minAnchor))
        ++rectEpoch;
    minAnchor = min;
    maxAnchor = max;
}

void RectTransform::SetPivot(Vector2 value) {
    Vector2 kept = anchoredPosition();
    pivotPoint = value;
    ++rectEpoch;
    SetAnchoredPosition(kept);
}

void RectTransform::SetSize(Vector2 size) {
    Vector2 parentSize;
    if (const RectTransform* parent = parentRect())
        parentSize = parent->rect().Size();
    SetSizeDelta(size - Vector2::Scale(parentSize, maxAnchor - minAnchor));
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(deltaSize, pivotPoint);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(deltaSize, Vector2::One() - pivotPoint);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    SetSizeDelta(max - min);
    SetAnchoredPosition(min + Vector2::Scale(deltaSize, pivotPoint));
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    minAnchor = {0, 0};
    maxAnchor = {1, 1};
    ++rectEpoch;
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect area = rect();
    const Matrix4x4& world = transform().localToWorldMatrix();
    corners[0] = world.MultiplyPoint({area.x, area.y, 0});
    corners[1] = world.MultiplyPoint({area.x, area.y + area.height, 0});
    corners[2] = world.MultiplyPoint({area.x + area.width, area.y + area.height, 0});
    corners[3] = world.MultiplyPoint({area.x + area.width, area.y, 0});
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Vector2 RectTransform::WorldToScreenPoint(const ICanvasCamera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world) : Vector2{world.x, world.y};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, const ICanvasCamera* camera,
                                            Vector2& local) const {
    const Matrix4x4& world = transform().localToWorldMatrix();
    float determinant = world.m[0] * world.m[5] - world.m[1] * world.m[4];
    if (std::fabs(determinant) < 1e-12f)
        return false;
    Vector3 point = camera ? camera->ScreenToWorldPoint(screen) : Vector3{screen.x, screen.y, 0};
    // Solve in the element's xy plane, whatever the depth of the point.
    float dx = point.x - world.m[12], dy = point.y - world.m[13];
    local = {(world.m[5] * dx - world.m[4] * dy) / determinant,
             (-world.m[1] * dx + world.m[0] * dy) / determinant};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, const ICanvasCamera* camera) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, camera, local) && rect().Contains(local);
}

} // namespace Quellhorn::Engine
