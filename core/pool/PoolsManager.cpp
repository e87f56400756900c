/*
 * Builds one pool per design-time entry on creation and finds it by name hash. When two entries
 * share a hash the later one replaces the earlier, and an unknown hash yields null.
 */
#include "core/pool/PoolsManager.h"

namespace Quellhorn::Core::Pool {

PoolObject* PoolsManager::GetPool(int32_t hash) const {
    auto found = pools.find(hash);
    return found == pools.end() ? nullptr : found->second.get();
}

Engine::GameObject* PoolsManager::GetEntity(int32_t hash) {
    PoolObject* pool = GetPool(hash);
    return pool ? pool->GetEntity() : nullptr;
}

void PoolsManager::OnCreate() {
    pools.clear();
    for (const PoolData& data : preloadedPools)
        pools.insert_or_assign(Save::NameHash(data.name),
                               std::make_unique<PoolObject>(data.name, data.templateObject, data.size));
}

} // namespace Quellhorn::Core::Pool
