#pragma once

#include <cstdint>
#include <string_view>

namespace Quellhorn::Core::Pool {

// What every pool shares whatever it holds: the hash of its name, by which owners and
// `PoolsManager` tell pools apart.
class AbstractPool {
public:
    virtual ~AbstractPool() = default;

    // True when `other` is the hash of this pool's name.
    bool CompareHash(int32_t other) const { return hash == other; }

protected:
    explicit AbstractPool(std::string_view name);

    // `NameHash` of the pool's name, fixed at construction.
    int32_t hash;
};

} // namespace Quellhorn::Core::Pool
