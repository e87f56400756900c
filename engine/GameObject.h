#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class Scene;

// A scene object: a name, an own active flag, a layer, a transform that is always there and an
// ordered list of components that it owns. It belongs to one scene. An object is active in the
// hierarchy when it and all its ancestors are active; an inactive object gets no callbacks. Its
// memory comes from the recycler, so that the components added as it is built lie right after it.
class GameObject : public Object, public Recycled {
public:
    ~GameObject() override;

    // Makes an empty, active object at the root of the active scene; its components' creation
    // callbacks run as they are added.
    static GameObject& Create(std::string_view name = "GameObject");
    // Makes an empty object under `parent` (in its scene).
    static GameObject& Create(std::string_view name, Transform& parent);

    std::string_view name() const { return objectName; }
    void SetName(std::string_view value) { objectName = value; }
    bool activeSelf() const { return activeOwn; }
    bool activeInHierarchy() const { return activeTree; }
    // Activation raises the creation and enable callbacks of the subtree, in execution order;
    // deactivation raises OnDisable and stops the subtree's routines.
    void SetActive(bool value);
    int layer() const { return layerIndex; }
    // A layer from 0 to 31; other values are clamped.
    void SetLayer(int value);
    Transform& transform() { return place; }
    const Transform& transform() const { return place; }
    Scene& scene() const { return *owningScene; }

    // Adds a component; on an active object its creation callbacks run inside this call.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *made;
        Attach(std::move(made), T::ExecutionOrder, CallbackBitsOf<T>());
        return component;
    }
    // The first component that is a T (base classes and interfaces match), or null.
    template <class T> T* GetComponent() const {
        for (const auto& component : components)
            if (auto* found = dynamic_cast<T*>(component.get()))
                return found;
        return nullptr;
    }
    template <class T> bool TryGetComponent(T*& found) const {
        return (found = GetComponent<T>()) != nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        return found;
    }
    // Searches this object, then its descendants depth first; inactive ones only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeTree)
            return nullptr;
        if (T* found = GetComponent<T>())
            return found;
        for (Transform* child : place.children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The same search, appending to a list the caller keeps (so a hot path allocates nothing).
    template <class T>
    void AppendComponentsInChildren(std::vector<Component*>& found, bool includeInactive) const {
        if (!includeInactive && !activeTree)
            return;
        for (const auto& component : components)
            if (dynamic_cast<T*>(component.get()))
                found.push_back(component.get());
        for (Transform* child : place.children())
            child->gameObject().AppendComponentsInChildren<T>(found, includeInactive);
    }
    // Searches this object, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &place; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>())
                return found;
        return nullptr;
    }
    const RecycledList<std::unique_ptr<Component>>& Components() const { return components; }

    // Delivers a trigger contact to every live component that listens for contacts.
    void SendTriggerEnter(Collider2D& other);
    void SendTriggerExit(Collider2D& other);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend GameObject* Build(const class Template&, Transform*, const Vector3*, const Quaternion*);
    GameObject(std::string_view name, Scene& scene);

    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeTree)
            return;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        for (Transform* child : place.children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, int order, uint32_t callbacks);
    // Marks again which of the first 64 components listen for contacts, after one has left.
    void RecountTriggerListeners();
    void Reparent(GameObject* parent);
    void MoveToScene(Scene& scene);
    TransformList& SceneRootTransforms() const;
    // Recomputes the cached hierarchy flag of this subtree; returns the objects whose flag changed.
    void RefreshActiveTree(std::vector<GameObject*>& changed);
    // Refreshes the subtree's flags and raises the creation, enable or disable callbacks it needs.
    void ApplyHierarchyChange();

    RecycledString objectName;
    bool activeOwn = true;
    bool activeTree = false;
    bool held = false; // under construction: not live until its builder finishes
    bool destroyQueued = false;
    bool dying = false;
    int layerIndex = 0;
    size_t sceneSlot = 0;
    Transform place;
    Scene* owningScene;
    RecycledList<std::unique_ptr<Component>> components;
    // Bit i is set when `components[i]` listens for contacts (for the first 64): a contact then
    // visits only those, not every component of a struck object.
    uint64_t triggerListeners = 0;
};

} // namespace Quellhorn::Engine
