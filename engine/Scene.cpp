/*
 * Creates a scene's root objects and keeps the list that owns them. An object's sceneSlot must
 * equal its index in that list; Adopt and Release keep it so, and leave roots alone.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Quellhorn::Engine {

Scene::Scene(std::string name, int buildIndex, bool isPersistentScene)
    : sceneName(std::move(name)), index(buildIndex), persistent(isPersistentScene) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string_view name) {
    std::unique_ptr<GameObject> made(new GameObject(name, *this));
    GameObject& object = *made;
    object.held = building;
    Adopt(std::move(made));
    roots.push_back(&object.transform());
    ScratchLists<GameObject*>::Lease changed(Engine::Current().objectLists());
    object.RefreshActiveTree(*changed);
    return object;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> found;
    found.reserve(roots.size());
    for (Transform* root : roots)
        found.push_back(&root->gameObject());
    return found;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->sceneSlot = objects.size();
    objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    size_t slot = object.sceneSlot;
    std::unique_ptr<GameObject> released = std::move(objects[slot]);
    // The last object fills the gap, so no others shift but order is lost: of five, releasing slot
    // 1 moves slot 4's object there. When the last is itself released, its pointer is already
    // empty and must not be renumbered.
    if (slot + 1 != objects.size()) {
        objects[slot] = std::move(objects.back());
        objects[slot]->sceneSlot = slot;
    }
    objects.pop_back();
    return released;
}

} // namespace Quellhorn::Engine
