#pragma once

#include "core/pool/Pool.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"

#include <string_view>

namespace Quellhorn::Core::Pool {

// A pool of plain copies of a template object, made at the active scene's root: what
// `PoolsManager` builds from design-time data. Objects are handed out active and given back by
// deactivating them.
class PoolObject : public Pool<Engine::GameObject> {
public:
    // A pool named `name` pre-filled with `startingSize` inactive copies of `templateObject`.
    PoolObject(std::string_view name, Engine::Template templateObject, int startingSize);
    // The same, named after the template.
    PoolObject(Engine::Template templateObject, int startingSize);

    // The first free copy, now active; null only when a new copy can't be made.
    Engine::GameObject* GetEntity() override;
    // The first free copy's component T, now active; null (logged, and the copy given back) when
    // the copy has no T.
    template <class T> T* GetEntity() {
        Engine::GameObject* entity = GetEntity();
        if (!entity)
            return nullptr;
        T* component = entity->GetComponent<T>();
        if (!component) {
            Engine::Log::Error("A copy of '{}' lacks the component asked of its pool", templateObject.name());
            DisableEntity(*entity);
        }
        return component;
    }
    // Deactivates the copy.
    void DisableEntity(Engine::GameObject& entity) override;

protected:
    Engine::GameObject* CreateEntity() override;
    void InitEntity(Engine::GameObject& entity) override;
    bool ValidateEntity(Engine::GameObject& entity) override;
    void DestroyEntity(Engine::GameObject& entity) override;

private:
    Engine::Template templateObject;
};

} // namespace Quellhorn::Core::Pool
