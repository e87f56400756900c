#pragma once

#include "meta/relics/RelicEffectType.h"

#include <string>

namespace Quellhorn::Meta::Relics {

// One relic's design record: its id (the key the run record and the codex store), its texts, the
// name of its icon sprite (may be empty), its effect and the effect's size.
class RelicData {
public:
    const std::string& Id() const { return id; }
    const std::string& DisplayName() const { return displayName; }
    const std::string& Description() const { return description; }
    const std::string& Icon() const { return icon; }
    RelicEffectType EffectType() const { return effectType; }
    float Magnitude() const { return magnitude; }

    // Sets all six values.
    void Configure(std::string relicId, std::string name, std::string relicDescription, RelicEffectType effect,
                   float effectMagnitude, std::string relicIcon = {}) {
        id = std::move(relicId);
        displayName = std::move(name);
        description = std::move(relicDescription);
        effectType = effect;
        magnitude = effectMagnitude;
        icon = std::move(relicIcon);
    }

private:
    std::string id;
    std::string displayName;
    std::string description;
    std::string icon;
    RelicEffectType effectType = RelicEffectType::ExtraPassiveSlot;
    float magnitude = 1;
};

} // namespace Quellhorn::Meta::Relics
