#pragma once

#include "engine/Random.h"
#include "meta/relics/RelicData.h"

#include <string_view>
#include <vector>

namespace Quellhorn::Meta::Relics {

// The relics a chest can grant, in a fixed order (the order seeded draws index into).
class RelicsDatabase {
public:
    // Design-time: the relics in draw order.
    std::vector<RelicData> relics;

    const std::vector<RelicData>& Relics() const { return relics; }
    // The first relic with `relicId`, or null.
    const RelicData* GetById(std::string_view relicId) const;
    // The relic at generator.Next(count), or null when there are none.
    const RelicData* GetRandom(Engine::SeededRandom& generator) const;
    // Fills an empty database with the nine default relics; a filled one is left as it is.
    void SetupDefaultRelics();
    // A relic with no icon.
    static RelicData CreateRelic(std::string relicId, std::string name, std::string description,
                                 RelicEffectType effect, float effectMagnitude);
};

} // namespace Quellhorn::Meta::Relics
