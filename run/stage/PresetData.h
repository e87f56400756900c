#pragma once

#include "abilities/AbilityDev.h"
#include "engine/Json.h"

#include <cstdint>
#include <vector>

namespace Quellhorn::Core {

// A designer's shortcut into the middle of a run: where on the stage timeline it starts, at which
// experience level and with which abilities. Set on the run controller only while testing.
struct PresetData {
    // Seconds on the stage timeline the run starts at, taken as it stands.
    float startTime = 0;
    // The experience level the run starts at.
    int32_t xpLevel = 0;
    // The abilities the run starts with.
    std::vector<Abilities::AbilityDev> abilities;

    float StartTime() const { return startTime; }
    int32_t XPLevel() const { return xpLevel; }
    const std::vector<Abilities::AbilityDev>& Abilities() const { return abilities; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("startTime", startTime);
        visitor.Field("xpLevel", xpLevel);
        visitor.Field("abilities", abilities);
    }
};

} // namespace Quellhorn::Core
