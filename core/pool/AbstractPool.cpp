/*
 * Hashes the name once, so later comparisons only compare two integers.
 */
#include "core/pool/AbstractPool.h"

#include "core/save/NameHash.h"

namespace Quellhorn::Core::Pool {

AbstractPool::AbstractPool(std::string_view name) : hash(Save::NameHash(name)) {}

} // namespace Quellhorn::Core::Pool
