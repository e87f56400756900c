#pragma once

#include "engine/Engine.h"

#include <string>

namespace Quellhorn::Engine {

// Reads the engine's own flags (--headless, --frames N, --fixed-dt S, --user-dir DIR,
// --scene NAME, --screenshot FILE, --help or -h, --version). False with `error` filled for an
// unknown flag or a bad value.
bool ParseEngineOptions(int argc, const char* const* argv, EngineOptions& options, std::string& error);

// One line per flag, for --help and errors.
const char* EngineOptionsUsage();

} // namespace Quellhorn::Engine
