/*
 * Keeps an object's cached active flag, its scene and its component list in step as it is
 * switched, moved or extended. SetActive and Reparent both end in ApplyHierarchyChange, which
 * recomputes the flags of the subtree and hands the objects that flipped to the engine. Attach
 * links a component to its object, then has the engine run its creation pass if the object is
 * active. It also notes contact listeners in a 64-bit mask, which SendTriggerEnter and
 * SendTriggerExit use to skip the other components.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <algorithm>

namespace Quellhorn::Engine {

namespace {
// How many components the contact marks cover; any further ones are looked at one by one.
constexpr size_t ListedListeners = 64;
// The components an object has room for before its list first grows.
constexpr size_t FirstComponentRoom = 8;
} // namespace

GameObject::GameObject(std::string_view name, Scene& scene)
    : objectName(name), place(*this), owningScene(&scene) {}

GameObject::~GameObject() {
    EndLife();
    // Resets the components one by one from first to last, so their order of destruction does not
    // depend on the container.
    for (auto& component : components)
        component.reset();
}

GameObject& GameObject::Create(std::string_view name) {
    return Engine::Current().SceneForNewObjects().CreateObject(name);
}

GameObject& GameObject::Create(std::string_view name, Transform& parent) {
    GameObject& made = parent.gameObject().scene().CreateObject(name);
    made.transform().SetParent(&parent, false);
    return made;
}

void GameObject::SetActive(bool value) {
    if (activeOwn == value)
        return;
    activeOwn = value;
    ApplyHierarchyChange();
}

void GameObject::SetLayer(int value) {
    layerIndex = std::clamp(value, 0, 31);
}

// Appends parents before their children. An unchanged flag ends the descent, because descendants
// depend on what lies above this object only through that flag: switching off a root whose child
// is already off by itself lists the root, but neither that child nor anything below it.
void GameObject::RefreshActiveTree(std::vector<GameObject*>& changed) {
    bool parentActive = place.parent() ? place.parent()->gameObject().activeTree : true;
    bool now = activeOwn && !held && parentActive;
    if (now == activeTree)
        return;
    activeTree = now;
    changed.push_back(this);
    for (Transform* child : place.children())
        child->gameObject().RefreshActiveTree(changed);
}

void GameObject::ApplyHierarchyChange() {
    Engine& engine = Engine::Current();
    ScratchLists<GameObject*>::Lease changed(engine.objectLists());
    RefreshActiveTree(*changed);
    if (changed->empty())
        return;
    // The whole list flipped the same way, since a child can only follow its parent's change, so
    // this object's flag decides for all of them.
    if (activeTree)
        engine.ActivateObjects(*changed);
    else
        engine.DeactivateObjects(*changed);
}

void GameObject::Attach(std::unique_ptr<Component> component, int order, uint32_t callbacks) {
    Component& added = *component;
    added.owner = this;
    added.ownTransform = &place;
    added.order = order;
    added.callbacks = callbacks;
    added.sequence = Engine::Current().NextSequence();
    // The size before the push is the index the component is about to get: a third component sets
    // bit 2. Stopping at 64 also keeps the shift within the width of the mask.
    if ((callbacks & CallsTriggers) && components.size() < ListedListeners)
        triggerListeners |= uint64_t{1} << components.size();
    // Room for a few more from the start: a pooled object that gains a component late (an
    // enemy's element record on its first hit) then finds it without allocating.
    if (components.size() == components.capacity())
        components.reserve(std::max(FirstComponentRoom, 2 * components.capacity()));
    components.push_back(std::move(component));
    if (activeTree)
        Engine::Current().RunCreationPass(added);
}

TransformList& GameObject::SceneRootTransforms() const {
    return owningScene->roots;
}

void GameObject::MoveToScene(Scene& target) {
    if (&target == owningScene)
        return;
    std::unique_ptr<GameObject> self = owningScene->Release(*this);
    owningScene = &target;
    target.Adopt(std::move(self));
    for (Transform* child : place.children())
        child->gameObject().MoveToScene(target);
}

void GameObject::Reparent(GameObject* parentObject) {
    // The old list is found through the parent and scene links, so this has to come before either
    // of them changes.
    TransformList& oldSiblings =
        place.parentTransform ? place.parentTransform->childList : owningScene->roots;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), &place), oldSiblings.end());
    place.parentTransform = parentObject ? &parentObject->place : nullptr;
    if (parentObject) {
        held = false; // only a root can hold its subtree back
        MoveToScene(*parentObject->owningScene);
        parentObject->place.childList.push_back(&place);
    } else {
        owningScene->roots.push_back(&place);
    }
    // Runs once the new links are in place, because the refresh reads the parent's flag through
    // them.
    ApplyHierarchyChange();
}

void GameObject::RecountTriggerListeners() {
    triggerListeners = 0;
    for (size_t i = 0; i < components.size() && i < ListedListeners; ++i)
        if (components[i]->callbacks & CallsTriggers)
            triggerListeners |= uint64_t{1} << i;
}

// The size and the marks are read again at every step: a callback may add a component.
void GameObject::SendTriggerEnter(Collider2D& other) {
    for (size_t i = 0; i < components.size(); ++i) {
        // From index 64 on the mask says nothing, so those components are judged by their own
        // callback bits below.
        if (i < ListedListeners && !((triggerListeners >> i) & 1))
            continue;
        Component& component = *components[i];
        if (component.live && (component.callbacks & CallsTriggers))
            component.OnTriggerEnter(other);
    }
}

void GameObject::SendTriggerExit(Collider2D& other) {
    for (size_t i = 0; i < components.size(); ++i) {
        if (i < ListedListeners && !((triggerListeners >> i) & 1))
            continue;
        Component& component = *components[i];
        if (component.live && (component.callbacks & CallsTriggers))
            component.OnTriggerExit(other);
    }
}

} // namespace Quellhorn::Engine
