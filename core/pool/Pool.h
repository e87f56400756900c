#pragma once

#include "core/pool/AbstractPool.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Quellhorn::Core::Pool {

// A pool of reusable objects of type T: an ordered list of the objects it made, free and in use
// alike. An object is free when it is inactive; the pool keeps no other record of who holds
// what, so a holder gives an object back by deactivating it. Handing out walks the list from the
// start and takes the first free object, so low indices are reused first; when none is free the
// pool grows without bound. Entries whose object was destroyed from outside are dropped when a
// walk meets them. The pool never destroys its objects unless asked to (`Destroy`).
template <class T> class Pool : public AbstractPool {
public:
    // Hands out the first free object in list order, or a new one when none is free; null only
    // when no new object can be made (the failure is logged).
    virtual T* GetEntity() {
        // Entries before `firstMaybeFree` were in use at the last hand-out, and one in use can only
        // become free through a deactivation or a destruction, which moves the release epoch. Until
        // then the walk may start there: the same object is found, without rescanning the front.
        if (scanEpoch != Engine::GameObject::releaseEpoch())
            firstMaybeFree = 0;
        for (size_t i = firstMaybeFree; i < entities.size();) {
            if (!CheckForNull(i))
                continue;
            T* entity = entities[i].Get();
            if (ValidateEntity(*entity)) {
                Remember(i);
                return entity;
            }
            ++i;
        }
        T* made = AddNewEntity();
        if (made)
            Remember(entities.size() - 1);
        return made;
    }
    // Makes the object free again, as its holder's own deactivation would.
    virtual void DisableEntity(T& entity) = 0;

    // Makes one more object, prepares it as free and appends it; null when it can't be made.
    T* AddNewEntity() {
        T* entity = CreateEntity();
        if (!entity)
            return nullptr;
        InitEntity(*entity);
        entities.emplace_back(entity);
        return entity;
    }
    // True when entry `index` still refers to an object; otherwise drops it, moving the later
    // entries down by one.
    bool CheckForNull(size_t index) {
        if (entities[index])
            return true;
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    // Gives every object back, dropping entries whose object is gone.
    void DisableAllEntities() {
        for (size_t i = 0; i < entities.size();) {
            if (!CheckForNull(i))
                continue;
            DisableEntity(*entities[i].Get());
            ++i;
        }
    }
    // Destroys every object that still exists, in order, and empties the pool.
    void Destroy() {
        for (const Engine::Ref<T>& entity : entities)
            if (T* alive = entity.Get())
                DestroyEntity(*alive);
        entities.clear();
    }
    // The pool's objects in list order; entries read empty once their object is destroyed.
    const std::vector<Engine::Ref<T>>& Entities() const { return entities; }

protected:
    // Reserves room for `startingSize` objects (at least one); the derived constructor fills it.
    Pool(std::string_view name, int startingSize) : AbstractPool(name) {
        entities.reserve(static_cast<size_t>(std::max(startingSize, 1)));
    }
    // Makes `startingSize` objects up front (none when it is 0 or less).
    void Fill(int startingSize) {
        for (int i = 0; i < startingSize; ++i)
            AddNewEntity();
    }

    // Makes a new object, or returns null (logged) when it can't.
    virtual T* CreateEntity() = 0;
    // Prepares a new object as free.
    virtual void InitEntity(T& entity) = 0;
    // True when the object is free to hand out.
    virtual bool ValidateEntity(T& entity) = 0;
    // Destroys the object.
    virtual void DestroyEntity(T& entity) = 0;

    std::vector<Engine::Ref<T>> entities;

private:
    void Remember(size_t index) {
        firstMaybeFree = index;
        scanEpoch = Engine::GameObject::releaseEpoch();
    }

    size_t firstMaybeFree = 0;
    uint64_t scanEpoch = 0;
};

} // namespace Quellhorn::Core::Pool
