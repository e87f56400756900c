#pragma once

#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The look and touch of one orbit or ray projectile (a star, a sun ray or an eclipse ray).
struct OrbitProjectileTemplateData {
    // The template's name.
    std::string name;
    // The sprite drawn; empty: none.
    std::string sprite;
    int32_t sortingOrder = 24;
    // Radius of the touch trigger, local units; 0: no trigger (the sun ray burns by itself).
    float colliderRadius = 0.2f;
    // The particle settings' file, relative to the data folder, played while the projectile is
    // out; empty: none.
    std::string particle;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// One orbit or ray ability's object: its name, as the ability records give it, and its
// projectile's.
struct OrbitAbilityTemplateData {
    std::string name;
    std::string projectile;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The orbit and ray abilities' templates, registered with the engine at every start from `FILE`:
// the four ability objects and the projectiles they pool. The pool names stay in code.
struct OrbitTemplates {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "abilities_orbits.json";

    OrbitProjectileTemplateData shootingStar;
    OrbitProjectileTemplateData voidStar;
    OrbitProjectileTemplateData sunRay;
    OrbitProjectileTemplateData eclipseRay;
    OrbitAbilityTemplateData shootingStars;
    OrbitAbilityTemplateData voidStars;
    OrbitAbilityTemplateData solarMagnifier;
    OrbitAbilityTemplateData lunarProjector;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // The names of the four ability objects.
    std::vector<std::string> AbilityNames() const;
    // Every sprite the record names, with its key.
    std::vector<std::pair<std::string, std::string>> Sprites() const;
    // Every particle file the record names, with its key.
    std::vector<std::pair<std::string, std::string>> Particles() const;
    // Registers every template of `record`; `source` names the file in errors.
    static void Register(const OrbitTemplates& record, std::string_view source);
    // Registers the shipped record's templates.
    static void RegisterDefault();
};

} // namespace Quellhorn::Core::Abilities
