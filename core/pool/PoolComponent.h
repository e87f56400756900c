#pragma once

#include "core/pool/Pool.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"

#include <string_view>

namespace Quellhorn::Core::Pool {

// A pool of copies of a template object, handed out as their component T (found on the copy's
// root). Copies are placed under `parent` (held by reference: once the parent is gone the pool
// stops growing and logs an error) or at the active scene's root, where the keep flag moves them
// into the scenes kept across loads. A template that makes no T is an error: that copy is
// destroyed and nothing is handed out.
template <class T> class PoolComponent : public Pool<T> {
public:
    // A pool named `name` pre-filled with `startingSize` inactive copies of `templateObject`.
    PoolComponent(std::string_view name, Engine::Template source, int startingSize,
                  Engine::Transform* parent = nullptr, bool dontDestroyOnLoad = false)
        : Pool<T>(name, startingSize), templateObject(source), keepAcrossLoads(dontDestroyOnLoad) {
        if (parent) {
            parentObject = Engine::Ref<Engine::GameObject>(&parent->gameObject());
            hasParent = true;
        }
        this->Fill(startingSize);
    }
    // The same, named after the template.
    PoolComponent(Engine::Template source, int startingSize, Engine::Transform* parent = nullptr,
                  bool dontDestroyOnLoad = false)
        : PoolComponent(source.name(), source, startingSize, parent, dontDestroyOnLoad) {}

    // The first free copy's T, now active; null only when a new copy can't be made.
    T* GetEntity() override {
        T* entity = Pool<T>::GetEntity();
        if (entity)
            entity->gameObject().SetActive(true);
        return entity;
    }
    // Deactivates the copy's object.
    void DisableEntity(T& entity) override { entity.gameObject().SetActive(false); }

protected:
    T* CreateEntity() override {
        if (hasParent && !parentObject) {
            Engine::Log::Error("The pool of '{}' can't grow: the parent of its copies is gone",
                               templateObject.name());
            return nullptr;
        }
        Engine::Transform* under = hasParent ? &parentObject->transform() : nullptr;
        Engine::GameObject* copy = Engine::InstantiateLocal(templateObject, under);
        if (!copy) {
            Engine::Log::Error("A pool can't make objects from an empty template");
            return nullptr;
        }
        T* component = copy->GetComponent<T>();
        if (!component) {
            Engine::Log::Error(
                "The pool of '{}' can't use its copies: the template lacks the pooled component",
                templateObject.name());
            Engine::Destroy(*copy);
            return nullptr;
        }
        if (keepAcrossLoads && !hasParent)
            Engine::KeepAcrossSceneLoads(*copy);
        return component;
    }
    void InitEntity(T& entity) override { entity.gameObject().SetActive(false); }
    bool ValidateEntity(T& entity) override { return !entity.gameObject().activeSelf(); }
    void DestroyEntity(T& entity) override { Engine::Destroy(entity.gameObject()); }

private:
    Engine::Template templateObject;
    Engine::Ref<Engine::GameObject> parentObject;
    bool hasParent = false;
    bool keepAcrossLoads;
};

} // namespace Quellhorn::Core::Pool
