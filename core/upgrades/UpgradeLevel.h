#pragma once

#include "core/currency/Price.h"
#include "engine/Json.h"

#include <cstdint>

namespace Quellhorn::Core::Upgrades {

// One level of a permanent upgrade as the designers define it: the effect the level gives and
// what buying it costs.
struct UpgradeLevel {
    // Obsolete, read by nothing: the price below holds the cost.
    int32_t cost = 0;
    // The effect at this level, in the unit of its upgrade (a multiplier, a count of revives).
    float value = 0;
    // What buying this level costs.
    Currency::Price price;

    // The effect at this level.
    float Value() const { return value; }
    // What buying this level costs.
    const Currency::Price& Price() const { return price; }

    // Lists the design-time fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("cost", cost);
        visitor.Field("value", value);
        visitor.Field("price", price);
    }
};

} // namespace Quellhorn::Core::Upgrades
