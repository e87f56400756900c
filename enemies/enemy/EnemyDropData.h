#pragma once

#include "engine/Json.h"
#include "run/drops/DropType.h"

namespace Quellhorn::Core::Enemy {

// One entry of an enemy's drop list: what may fall when it dies and how likely that is.
struct EnemyDropData {
    // What falls.
    Drop::DropType dropType = Drop::DropType::SmallGem;
    // Percent, 0 (never) to 100 (always).
    float chance = 0;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("dropType", dropType);
        visitor.Field("chance", chance, Engine::Limit::Percent);
    }
};

} // namespace Quellhorn::Core::Enemy
