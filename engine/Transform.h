#pragma once

#include "engine/Math.h"
#include "engine/Prefetch.h"
#include "engine/Recycler.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class GameObject;
class Transform;

// A transform's children, or a scene's roots, in sibling order.
using TransformList = RecycledList<Transform*>;

// The place of a game object: its parent and ordered children, and its local position, rotation
// and scale. World values are cached and recomputed only when the transform or an ancestor has
// changed since they were last read, because thousands of objects move every frame.
class Transform {
public:
    explicit Transform(GameObject& object) : owner(&object) {}
    // Where the values that moves write lie, and where the cached world matrix lies (one line
    // each), for walks that ask the memory system ahead.
    const void* movedValues() const { return &dirty; }
    const void* worldValues() const { return &worldMatrix; }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }

    Vector3 localPosition() const { return localPos; }
    // A write of the value held (bit for bit: -0 over 0 still lands) changes nothing: animations
    // and movers write every frame, often what is already there.
    void SetLocalPosition(Vector3 value) {
        if (SameBits(localPos, value))
            return;
        localPos = value;
        MarkDirty();
    }
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion value) {
        if (SameBits(localRot, value))
            return;
        localRot = value;
        MarkDirty();
    }
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 value) {
        if (SameBits(localScl, value))
            return;
        localScl = value;
        MarkDirty();
    }
    // Sets position, rotation and scale back to the identity.
    void ResetLocal();

    // World position. A root's is its local one, bit for bit as its matrix holds it: read so,
    // it costs the transform's first line only.
    Vector3 position() const {
        if (!parentTransform)
            return localPos;
        const Matrix4x4& m = localToWorldMatrix();
        return {m.m[12], m.m[13], m.m[14]};
    }
    void SetPosition(Vector3 value);
    // World rotation: made from the local rotations up the chain when asked, so that a world
    // update writes only the matrix.
    Quaternion rotation() const {
        return parentTransform ? parentTransform->rotation() * localRot : localRot;
    }
    void SetRotation(Quaternion value);
    // The world scale, ignoring any skew from rotated parents.
    Vector3 lossyScale() const;
    // The angle about z of the world rotation, in degrees.
    float eulerZ() const { return rotation().ZDegrees(); }
    void SetEulerZ(float degrees) { SetRotation(Quaternion::AroundZ(degrees)); }
    void SetLocalEulerZ(float degrees) { SetLocalRotation(Quaternion::AroundZ(degrees)); }
    // The world direction of the local y and x axes.
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    // Moves by `offset` in world space.
    void Translate(Vector3 offset) { SetPosition(position() + offset); }

    const Matrix4x4& localToWorldMatrix() const {
        if (dirty)
            UpdateWorld();
        return worldMatrix;
    }
    // The same matrix, bit for bit, made from the local values and the parent's matrix without
    // keeping it: a reader that wants it once (a collider's shape) reads only the first line of a
    // root or of a child whose parent is up to date, where the kept matrix lies a line further.
    Matrix4x4 MakeWorldMatrix() const {
        Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
        return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }

    Transform* parent() const { return parentTransform; }
    // Moves under `newParent` (null for a scene root). With `keepWorld` the world position,
    // rotation and scale stay as they were; otherwise the local values stay.
    void SetParent(Transform* newParent, bool keepWorld = true);
    Transform* root();
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const { return childList.at(static_cast<size_t>(index)); }
    const TransformList& children() const { return childList; }
    // The index among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A child by name, or a path of names separated by '/'; null when there is none.
    Transform* Find(std::string_view path) const;
    // The first descendant with `name`, depth first; null when there is none.
    Transform* FindDescendant(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Engine;
    template <class T> static bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
    void MarkDirty() {
        if (!dirty)
            MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    void UpdateWorld() const;

    // The values written every frame by movers and animations come first, in one cache line:
    // thousands of objects move every frame, each a miss to memory.
    alignas(CacheLine) mutable bool dirty = true;
    // Every child is dirty, so a change needs not visit them: children under a moving root are
    // often not read between two of its moves.
    mutable bool childrenDirty = true;
    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::One();
    GameObject* owner;
    Transform* parentTransform = nullptr;
    TransformList childList;

    // The cached world matrix fills a line of its own: a world update reads the first line and
    // writes this one, and a read of the matrix touches those two only.
    alignas(CacheLine) mutable Matrix4x4 worldMatrix;
};

} // namespace Quellhorn::Engine
