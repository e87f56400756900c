/*
 * Makes, activates and retires whole game objects for the base pool, with each copy's own active
 * flag as the mark of being in use.
 */
#include "core/pool/PoolObject.h"

#include "engine/Engine.h"

namespace Quellhorn::Core::Pool {

PoolObject::PoolObject(std::string_view name, Engine::Template source, int startingSize)
    : Pool<Engine::GameObject>(name, startingSize), templateObject(source) {
    // Filling waits for this body because it calls the virtual `CreateEntity` and `InitEntity`,
    // which the base constructor couldn't dispatch to this class.
    Fill(startingSize);
}

PoolObject::PoolObject(Engine::Template source, int startingSize)
    : PoolObject(source.name(), source, startingSize) {}

Engine::GameObject* PoolObject::GetEntity() {
    Engine::GameObject* entity = Pool<Engine::GameObject>::GetEntity();
    // Until this call the copy still counts as free, whether it is reused or newly made.
    if (entity)
        entity->SetActive(true);
    return entity;
}

void PoolObject::DisableEntity(Engine::GameObject& entity) {
    entity.SetActive(false);
}

Engine::GameObject* PoolObject::CreateEntity() {
    Engine::GameObject* copy = Engine::InstantiateLocal(templateObject, nullptr);
    if (!copy)
        Engine::Log::Error("A pool can't make objects from an empty template");
    return copy;
}

void PoolObject::InitEntity(Engine::GameObject& entity) {
    entity.SetActive(false);
}

// Reads the copy's own flag, so an inactive parent doesn't make a copy in use look free.
bool PoolObject::ValidateEntity(Engine::GameObject& entity) {
    return !entity.activeSelf();
}

void PoolObject::DestroyEntity(Engine::GameObject& entity) {
    Engine::Destroy(entity);
}

} // namespace Quellhorn::Core::Pool
