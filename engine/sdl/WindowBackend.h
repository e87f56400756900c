#pragma once

#include "engine/Backend.h"

#include <memory>
#include <string>

namespace Quellhorn::Engine {

// Opens the window backend (a real window with its renderer and devices). Returns null and
// fills `error` when no display can be opened.
std::unique_ptr<Backend> MakeWindowBackend(std::string& error);

} // namespace Quellhorn::Engine
