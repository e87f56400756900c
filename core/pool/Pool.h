#pragma once

#include "core/pool/AbstractPool.h"
#include "core/pool/PoolSlot.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quellhorn::Core::Pool {

// A pool of reusable objects of type T: an ordered list of the objects it made, free and in use
// alike. An object is free when it is inactive, so a holder gives an object back by deactivating
// it. Handing out takes the first free object in list order, so low indices are reused first;
// when none is free the pool grows without bound (by one object, or by the growth step set: see
// `SetGrowth`). Entries
// whose object was destroyed from outside are dropped when a hand-out meets them on its way to
// the first free one. The pool never destroys its objects unless asked to (`Destroy`).
//
// Thousands of objects a second come and go through a pool, so it doesn't walk its list to find
// the first free one: each copy carries a `PoolSlot` that tells the pool's `PoolTracker` when the
// copy is given back or destroyed, and the hand-out goes straight to the lowest entry that may be
// free, asking only that object whether it is.
template <class T> class Pool : public AbstractPool {
public:
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Hands out the first free object in list order, or a new one when none is free; null only
    // when no new object can be made (the failure is logged).
    virtual T* GetEntity() {
        for (uint32_t index : ParkedCopy()) {
            T* entity = entities[index].Get();
            if (!entity || ValidateEntity(*entity))
                tracker.Unpark(index);
        }
        for (size_t i = tracker.LowestCandidate(); i != PoolTracker::None; i = tracker.LowestCandidate()) {
            if (!CheckForNull(i))
                continue;
            T* entity = entities[i].Get();
            if (ValidateEntity(*entity))
                return entity;
            tracker.FoundInUse(i);
        }
        size_t step = GrowthNow();
        T* made = AddNewEntity();
        for (size_t extra = 1; made && extra < step; ++extra)
            if (!AddNewEntity())
                break;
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
        if (prepare)
            prepare(*entity);
        entities.emplace_back(entity);
        tracker.Append(ObjectOf(*entity).template AddComponent<PoolSlot>());
        return entity;
    }
    // True when entry `index` still refers to an object; otherwise drops it, moving the later
    // entries down by one.
    bool CheckForNull(size_t index) {
        if (entities[index])
            return true;
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index));
        tracker.Erase(index);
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
        tracker.Clear();
        for (const Engine::Ref<T>& entity : entities)
            if (T* alive = entity.Get())
                DestroyEntity(*alive);
        entities.clear();
    }
    // The pool's objects in list order; entries read empty once their object is destroyed.
    const std::vector<Engine::Ref<T>>& Entities() const { return entities; }
    // How many objects the pool makes at once when none is free (at least 1; 1 until set). The
    // first of them is handed out. A pool given a step above 1 grows by an eighth of what it holds
    // when that is more, so a load that keeps edging to new peaks makes copies a few times rather
    // than every few frames, and holds at most an eighth above its peak.
    void SetGrowth(int objects) { growth = static_cast<size_t>(std::max(objects, 1)); }
    // Called now on each object the pool holds, in use or not, and then on each one it makes, once
    // that is prepared as free: the place to give a copy what it would otherwise grow in play (room
    // in its lists), so a warm frame allocates nothing for it.
    void SetPrepare(std::function<void(T&)> prepareCopy) {
        prepare = std::move(prepareCopy);
        for (const Engine::Ref<T>& entity : entities)
            if (T* made = entity.Get())
                prepare(*made);
    }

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
    static Engine::GameObject& ObjectOf(Engine::GameObject& object) { return object; }
    static Engine::GameObject& ObjectOf(Engine::Component& component) { return component.gameObject(); }
    // The parked entries, copied: unparking changes the tracker's list.
    const std::vector<uint32_t>& ParkedCopy() {
        parkedScratch.assign(tracker.Parked().begin(), tracker.Parked().end());
        return parkedScratch;
    }

    size_t GrowthNow() const { return growth > 1 ? std::max(growth, entities.size() / GrowthShare) : 1; }

    static constexpr size_t GrowthShare = 8;
    PoolTracker tracker;
    std::vector<uint32_t> parkedScratch;
    std::function<void(T&)> prepare;
    size_t growth = 1;
};

} // namespace Quellhorn::Core::Pool
