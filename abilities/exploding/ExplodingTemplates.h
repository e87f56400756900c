#pragma once

#include "abilities/thrown/ThrownTemplates.h"
#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Abilities {

// The look and build of one exploding projectile (the fireball or the meteor).
struct ExplodingProjectileTemplateData {
    // The template's name.
    std::string name;
    // The sprite drawn; empty: none.
    std::string sprite;
    int32_t sortingOrder = 23;
    // Radius of the fireball's trigger, local units (the meteor has none).
    float colliderRadius = 0.2f;
    // The burst's particle system, a file under the data folder; empty: none.
    std::string explosionParticle;
    // Degrees the drawn part is turned by: the meteor falls along its turned up axis.
    float tilt = 0;
    // World units per second of the meteor's fall.
    float speed = 4;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The exploding abilities' templates, registered with the engine at every start from `FILE`: the
// two ability objects and the projectiles they pool. The pool names stay in code.
struct ExplodingTemplates {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "abilities_exploding.json";

    ExplodingProjectileTemplateData fireballProjectile;
    ExplodingProjectileTemplateData meteorProjectile;
    // The ability objects.
    ThrownAbilityTemplateData fireball;
    ThrownAbilityTemplateData meteor;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // The names of the two ability objects.
    std::vector<std::string> AbilityNames() const;
    // Registers every template of `record`; a meteor that falls at no speed would never land, so
    // it is refused with `source` and its key. Returns how many were refused.
    static int Register(const ExplodingTemplates& record, std::string_view source);
    // Registers the shipped record's templates.
    static int RegisterDefault();
};

} // namespace Quellhorn::Core::Abilities
