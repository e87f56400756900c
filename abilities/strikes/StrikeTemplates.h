#pragma once

#include "abilities/weapons/WeaponTemplates.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quellhorn::Engine {
class GameObject;
class ParticleSystem;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Abilities {

// The look of a strike effect or a mine: a sprite and a particle system read from a file of the
// data folder.
struct StrikeLookTemplateData {
    // The template's name.
    std::string name;
    // The sprite drawn; empty: none.
    std::string sprite;
    int32_t sortingOrder = 30;
    // The particle settings' file, relative to the data folder; empty: an empty system.
    std::string particle;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// One strike or mine ability's object: its name, as the ability records give it, the template of
// its effect or mine, and the template of its balls or spikes (empty for those without).
struct StrikeAbilityTemplateData {
    std::string name;
    std::string look;
    std::string projectile;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The strike and mine abilities' templates, registered with the engine at every start from
// `FILE`: the four ability objects, the strike effects, the mines and the balls and spikes they
// release. The pool names stay in code.
struct StrikeTemplates {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "abilities_strikes.json";

    StrikeLookTemplateData lightningEffect;
    StrikeLookTemplateData ballLightningEffect;
    WeaponProjectileTemplateData ballLightning;
    StrikeLookTemplateData runeMine;
    StrikeLookTemplateData trapMine;
    WeaponProjectileTemplateData trapSpike;
    StrikeAbilityTemplateData lightningAmulet;
    StrikeAbilityTemplateData thunderRing;
    StrikeAbilityTemplateData magicRune;
    StrikeAbilityTemplateData spikyTrap;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // The names of the four ability objects.
    std::vector<std::string> AbilityNames() const;
    // Every sprite the record names, with its key.
    std::vector<std::pair<std::string, std::string>> Sprites() const;
    // Every particle file the record names, with its key.
    std::vector<std::pair<std::string, std::string>> Particles() const;
    // Registers every template of `record`; `source` names the file in errors.
    static void Register(const StrikeTemplates& record, std::string_view source);
    // Registers the shipped record's templates.
    static void RegisterDefault();

    // Gives `system` the settings of `file` (relative to the data folder), never playing on its
    // own (its owner plays it); a file that can't be read is logged with `source` and `key` and leaves it
    // empty.
    static void LoadParticles(Engine::ParticleSystem& system, const std::string& file,
                              std::string_view source, std::string_view key);
};

} // namespace Quellhorn::Core::Abilities
