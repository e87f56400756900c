#pragma once

#include "abilities/AbilityTemplateKinds.h"
#include "abilities/weapons/WeaponTemplates.h"
#include "core/easing/EasingCurve.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Templates.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Abilities {

// Registers `name` as the template of an ability of kind `Ability` that throws pooled copies of
// the template `projectile` from its pool named `pool` (thrown, exploding, shard and orbit
// abilities alike).
template <class Ability>
void RegisterThrowingAbility(const std::string& name, const std::string& projectile, const char* pool) {
    AbilityTemplateKinds::Note<Ability>(name);
    Engine::Template::Register(name, [projectile, pool](Engine::GameObject& root) {
        auto& ability = root.AddComponent<Ability>();
        if constexpr (requires { ability.starTemplate; })
            ability.starTemplate = Engine::Template::Named(projectile);
        else
            ability.projectileTemplate = Engine::Template::Named(projectile);
        ability.poolName = pool;
    });
}

// The look and build of one thrown projectile (a boomerang, a recoiler blade or a flying dagger).
struct ThrownProjectileTemplateData {
    // The template's name.
    std::string name;
    // The sprite drawn; empty: none.
    std::string sprite;
    // Sorting order of the sprite.
    int32_t sortingOrder = 22;
    // Radius of the trigger, local units.
    float colliderRadius = 0.2f;
    // The boomerang's flight: the fraction of the way out over the fraction of the flight.
    Easing::EasingCurve trajectiory;
    // The flying dagger's body: its share of the world's gravity and its drag per second.
    float gravityScale = 1;
    float drag = 0;
    // Degrees per second the sprite turns during the flight (0: it keeps its rotation).
    float spin = 0;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// One thrown ability's object: its name, as the ability records give it, and its projectile's.
struct ThrownAbilityTemplateData {
    // The template's name.
    std::string name;
    // The name of the projectile template it pools.
    std::string projectile;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The thrown abilities' templates, registered with the engine at every start from `FILE`: the four
// ability objects and the projectiles they pool. The pool names stay in code.
struct ThrownTemplates {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "abilities_thrown.json";

    // The boomerang, the recoiler blade and the flying dagger.
    ThrownProjectileTemplateData boomerangProjectile;
    ThrownProjectileTemplateData recoilerProjectile;
    ThrownProjectileTemplateData flyingDaggerProjectile;
    // The twin daggers' straight projectile.
    WeaponProjectileTemplateData twinDaggerProjectile;
    // The ability objects.
    ThrownAbilityTemplateData boomerang;
    ThrownAbilityTemplateData recoiler;
    ThrownAbilityTemplateData flyingDagger;
    ThrownAbilityTemplateData twinDagger;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // The names of the four ability objects.
    std::vector<std::string> AbilityNames() const;
    // Registers every template of `record`; a boomerang without a curve would never leave its
    // throw point, so it is refused with `source` and its key. Returns how many were refused.
    static int Register(const ThrownTemplates& record, std::string_view source);
    // Registers the shipped record's templates.
    static int RegisterDefault();
};

} // namespace Quellhorn::Core::Abilities
