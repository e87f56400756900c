#include "core/pool/AbstractPool.h"

#include "core/pool/NameHash.h"

namespace Quellhorn::Core::Pool {

AbstractPool::AbstractPool(std::string_view name) : hash(NameHash(name)) {}

} // namespace Quellhorn::Core::Pool
