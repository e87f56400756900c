#pragma once

#include "engine/Json.h"
#include "run/drops/DropData.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Drop {

// The look and the effect of one drop template: its sprite, its pick-up sound and effect, and the
// value of whichever kind it is (the `kind` chooses the behaviour the template is built with, and
// with it which of the values matter).
struct DropTemplateData {
    // The template's name, as the drop list gives it.
    std::string name;
    // The kind of behaviour on the copy: a gem for the four gem kinds, else the kind's own.
    DropType kind = DropType::SmallGem;
    // The sprite drawn, and the sorting order above the ground and below the hero.
    std::string sprite;
    int32_t sortingOrder = -10;
    // The sound played on arrival, by its name in the sound database; empty plays none.
    std::string pickUpSoundName;
    // The registered template of the pick-up effect; empty for none.
    std::string pickUpParticle;
    // Seconds of game time the pick-up effect plays before it is put away.
    float particleDisableDelay = 1;
    // A gem's experience points.
    float xp = 1;
    // A coin's amount and currency id.
    int32_t amount = 1;
    std::string currencyId = "gold";
    // Food's health points.
    float hp = 10;
    // A bomb's damage, times the hero's.
    float damageMultiplier = 100;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("kind", kind);
        visitor.Field("sprite", sprite);
        visitor.Field("sortingOrder", sortingOrder);
        visitor.Field("pickUpSoundName", pickUpSoundName);
        visitor.Field("pickUpParticle", pickUpParticle);
        visitor.Field("particleDisableDelay", particleDisableDelay, Engine::Limit::Seconds);
        visitor.Field("xp", xp);
        visitor.Field("amount", amount);
        visitor.Field("currencyId", currencyId);
        visitor.Field("hp", hp);
        visitor.Field("damageMultiplier", damageMultiplier);
    }
};

// The drops database, read from `FILE` in the data folder: the `DropData` of every kind (named
// `gems`, though it lists every kind) and the templates their copies are made from. The templates
// are registered with the engine at every engine start. A kind whose entry is broken (a value
// that names no kind, a template the file does not hold) is reported with its file and key and
// left out, so it has no pool and is never dropped; a negative cooldown is reported and read as 0.
struct DropDatabase {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "drops.json";

    std::vector<DropData> gems;
    std::vector<DropTemplateData> templates;

    // The number of kinds.
    int GemsCount() const { return static_cast<int>(gems.size()); }
    // The entry at `index`, or null outside the list.
    const DropData* GetGemData(int index) const;
    // The first entry of `type`, or null.
    const DropData* GetGemData(DropType type) const;

    // Drops the broken entries of `gems` and `templates`, each logged with `file` and its key.
    void Validate(std::string_view file);
    // Registers every template as an engine template.
    void RegisterTemplates() const;
    // Reads and checks `file` from the data folder.
    static DropDatabase Load(std::string_view file = FILE);

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) {
        visitor.Field("gems", gems);
        visitor.Field("templates", templates);
    }
};

} // namespace Quellhorn::Core::Drop
