#pragma once

#include "engine/Json.h"

#include <string>

namespace Quellhorn::Core::Abilities {

// The base of every row of an ability's level table. Each ability's level class adds the design
// values of one level (damage, cooldown, counts, sizes...) and lists them in its own Visit; this
// base only lets the catalogue refuse a row the game can't play.
class AbilityLevel {
public:
    virtual ~AbilityLevel() = default;

    // The key and reason of a design value this level can't be played with (a cooldown of 0 that
    // would fire without end, say), or empty when the level is sound.
    virtual std::string Problem() const { return {}; }
};

} // namespace Quellhorn::Core::Abilities
