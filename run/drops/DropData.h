#pragma once

#include "engine/Json.h"
#include "run/drops/DropType.h"

#include <string>
#include <string_view>

namespace Quellhorn::Core::Drop {

// The enumerator's name of `type` ("SmallGem", "Coin", ...), which names the type's pool; empty
// for a value that names no kind.
std::string_view DropTypeName(DropType type);

// How one kind of drop is handed out: which template its copies are made from, whether the magnet
// pick-up pulls it, and the shortest time between two drops of the kind.
struct DropData {
    Drop::DropType dropType = Drop::DropType::SmallGem;
    // The name of the registered template the kind's copies are made from.
    std::string dropTemplate;
    // True when the magnet pick-up pulls the kind from anywhere on the field.
    bool affectedByMagnet = true;
    // Seconds of game time between two drops of the kind; 0 or more.
    float dropCooldown = 0;

    // Read-only views of the fields; the cooldown never below 0.
    Drop::DropType DropType() const { return dropType; }
    const std::string& DropTemplate() const { return dropTemplate; }
    bool AffectedByMagnet() const { return affectedByMagnet; }
    float DropCooldown() const { return dropCooldown < 0 ? 0 : dropCooldown; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("dropType", dropType);
        visitor.Field("dropTemplate", dropTemplate);
        visitor.Field("affectedByMagnet", affectedByMagnet);
        visitor.Field("dropCooldown", dropCooldown, Engine::Limit::Seconds);
    }
};

} // namespace Quellhorn::Core::Drop
