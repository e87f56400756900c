#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace Quellhorn::Core::UI {

class TextIndicatorBehavior;

// One floating number being shown: its label, the world point it stays over and when it appeared.
struct IndicatorData {
    // The pooled label; handed back by deactivating it when the number ends.
    Engine::Ref<TextIndicatorBehavior> indicator;
    // The world point the number stays over, world units.
    Engine::Vector2 worldPosition;
    // Game seconds at which it was spawned.
    float spawnTime = 0;
};

} // namespace Quellhorn::Core::UI
