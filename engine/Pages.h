#pragma once

#include <cstddef>

namespace Quellhorn::Engine::Pages {

// Maps `bytes` (a power of two) of fresh memory straight from the system at an address aligned to
// `bytes`, asks for huge pages on it and faults every page in before returning, so that nothing
// that uses the memory later waits on the system; null if the system refuses. The memory is
// never handed back. The recycler's chunks are the only user.
void* MapResident(std::size_t bytes);

} // namespace Quellhorn::Engine::Pages
