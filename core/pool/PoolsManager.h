#pragma once

#include "core/pool/PoolData.h"
#include "core/pool/PoolObject.h"
#include "core/save/NameHash.h"
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quellhorn::Core::Pool {

// The scene's named pools: at creation it builds one `PoolObject` per design-time entry and then
// hands pools and their objects out by name or by the name's hash. It owns the pools (not their
// objects, which live and die with their scene). A later entry whose name hashes the same as an
// earlier one replaces it. Asking for a name it doesn't know gives none.
class PoolsManager : public Engine::Component {
public:
    PoolsManager() = default;
    // A manager that will build `pools` at creation.
    explicit PoolsManager(std::vector<PoolData> preloaded) : preloadedPools(std::move(preloaded)) {}

    // The pools to build at creation, in order; set by the scene before the object is active.
    std::vector<PoolData> preloadedPools;

    // The pool of that name (or name hash), or null.
    PoolObject* GetPool(std::string_view name) const { return GetPool(Save::NameHash(name)); }
    PoolObject* GetPool(int32_t hash) const;
    // An object from that pool, now active; null when there is no such pool.
    Engine::GameObject* GetEntity(std::string_view name) { return GetEntity(Save::NameHash(name)); }
    Engine::GameObject* GetEntity(int32_t hash);
    // The same as its component T.
    template <class T> T* GetEntity(std::string_view name) { return GetEntity<T>(Save::NameHash(name)); }
    template <class T> T* GetEntity(int32_t hash) {
        PoolObject* pool = GetPool(hash);
        return pool ? pool->GetEntity<T>() : nullptr;
    }

    // Builds the pools of `preloadedPools`, in order.
    void OnCreate() override;

private:
    std::unordered_map<int32_t, std::unique_ptr<PoolObject>> pools;
};

} // namespace Quellhorn::Core::Pool
