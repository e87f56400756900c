#pragma once

#include "engine/Engine.h"

namespace Quellhorn {

// Registers the game's scenes in build order and applies the flags that the game's services
// read (the data folder), before the engine starts.
void PrepareGame(const Engine::EngineOptions& options);

} // namespace Quellhorn
