#pragma once

#include "engine/Json.h"
#include "engine/Templates.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Pool {

// The design-time description of one pool that `PoolsManager` builds: its name, the template
// its objects are copied from (stored by the template's name) and how many copies it starts with.
struct PoolData {
    std::string name;
    Engine::Template templateObject;
    // Copies made up front; 0 or less makes none.
    int32_t size = 0;

    void Visit(Engine::RecordVisitor& visitor);
};

} // namespace Quellhorn::Core::Pool
