#pragma once

#include "run/drops/DropBehavior.h"

#include <cstdint>
#include <string>

namespace Quellhorn::Core::Drop {

// A coin: on arrival it goes back to its pool and deposits its amount, times the hero's gold
// multiplier, into the run amount of its currency. Only whole units are deposited; the fraction
// left over is shared by all coins and carried to the next one, within a run and from one run to
// the next, until the engine starts again.
class CoinDropBehavior : public DropBehavior {
public:
    // Design-time: the units given before the multiplier, and the currency's id (an unknown id
    // deposits into the default currency).
    int32_t amount = 1;
    std::string currencyId = "gold";

    // The fraction of a unit carried to the next coin, 0 to below 1.
    static float Remainder();
    // Sets the carried fraction.
    static void SetRemainder(float value);

    // Back to the pool, then the deposit.
    void OnPickedUp() override;
};

} // namespace Quellhorn::Core::Drop
