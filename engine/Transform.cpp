/*
 * Keeps a tree of placements whose world matrices are computed lazily. Local values are what is
 * stored: the world-space setters convert into the parent's space and go through the local ones. A
 * change marks the node and its descendants dirty, and the next read of a matrix climbs to the
 * nearest up-to-date ancestor and recomputes from there down.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cstring>

namespace Quellhorn::Engine {

void Transform::ResetLocal() {
    localPos = {};
    localRot = Quaternion::Identity();
    localScl = Vector3::One();
    MarkDirty();
}

// A dirty transform always has dirty descendants: a descendant can only be recomputed after its
// ancestors were, so the walk may stop at the first node that is already dirty. Children stay
// dirty until one of them is recomputed, which clears the parent's childrenDirty.
void Transform::MarkSubtreeDirty() {
    dirty = true;
    if (childrenDirty)
        return;
    childrenDirty = true;
    for (Transform* child : childList)
        child->MarkDirty();
}

void Transform::UpdateWorld() const {
    // This brings the parent's matrix up to date first, so a node never turns clean under a dirty
    // parent.
    worldMatrix = MakeWorldMatrix();
    if (parentTransform)
        parentTransform->childrenDirty = false;
    dirty = false;
}

void Transform::SetPosition(Vector3 value) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(Quaternion value) {
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 30 degrees about z, a world 90 is stored as 60.
    SetLocalRotation(parentTransform ? parentTransform->rotation().Inverse() * value : value);
}

Vector3 Transform::lossyScale() const {
    Vector3 scale = localScl;
    for (Transform* p = parentTransform; p; p = p->parentTransform)
        scale = Vector3::Scale(scale, p->localScl);
    return scale;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parentTransform)
        return;
    for (Transform* p = newParent; p; p = p->parentTransform)
        if (p == this)
            return; // a transform can't become its own descendant
    // Read while the old parent is still in place; after Reparent the same calls would answer for
    // the new one.
    Vector3 worldPos = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    owner->Reparent(newParent ? &newParent->gameObject() : nullptr);
    if (keepWorld) {
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 becomes 3. On an axis where the parent is 0
        // the world value is kept, as a division would give infinity or NaN.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        localScl = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                    divide(worldScale.z, parentScale.z)};
        localRot = newParent ? newParent->rotation().Inverse() * worldRotation : worldRotation;
        localPos = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
    }
    // The local fields were written without their setters, and MarkDirty does nothing on a node
    // already dirty. Clearing both flags makes it run and reach the children.
    dirty = false;
    childrenDirty = false;
    MarkDirty();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform)
        t = t->parentTransform;
    return t;
}

int Transform::GetSiblingIndex() const {
    const TransformList& siblings =
        parentTransform ? parentTransform->childList : owner->SceneRootTransforms();
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    TransformList& siblings =
        parentTransform ? parentTransform->childList : owner->SceneRootTransforms();
    auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found == siblings.end())
        return;
    siblings.erase(found);
    // The range is that of the list without this transform: moving A to 2 in A, B, C leaves B, C,
    // then inserts at the end. Larger values land there too.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Each name takes the first matching child and never backtracks, so with two children "a", "a/b"
// looks only in the first. An empty path gives null; a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->childList)
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::FindDescendant(std::string_view name) const {
    for (Transform* child : childList) {
        if (child->gameObject().name() == name)
            return child;
        if (Transform* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor)
            return true;
    return false;
}

} // namespace Quellhorn::Engine
