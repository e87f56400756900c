#pragma once

#include "engine/Json.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {
class GameObject;
}

namespace Quellhorn::Core::Abilities {

// The look and reach of one straight weapon projectile (a shot or a wave).
struct WeaponProjectileTemplateData {
    // The template's name.
    std::string name;
    // The sprite drawn; empty: none, and the projectile never ends by leaving the view.
    std::string sprite;
    // Sorting order of the sprite.
    int32_t sortingOrder = 20;
    // Radius of the trigger, local units.
    float colliderRadius = 0.15f;
    // World units per second and seconds of flight (0 or less: none) before the hero's multipliers.
    float speed = 5;
    float lifetime = 0;
    // Whether any contact ends the flight.
    bool selfDestructOnHit = true;
    // Whether the sprite sits on a part that faces the flight and can be widened.
    bool rotatingPart = false;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The look and reach of one slash: a box trigger reaching forward (+x) from the slash's origin.
struct SlashTemplateData {
    // The template's name.
    std::string name;
    // The sprite drawn, pivoted at its left edge so that it reaches forward.
    std::string sprite;
    int32_t sortingOrder = 25;
    // The trigger's size, local units; it starts at the origin and reaches forward.
    Engine::Vector2 colliderSize{1.2f, 1};
    // Game seconds the slash stays.
    float duration = 0.3f;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// One weapon's ability template: its name, what it launches and, for slashes, the directions.
struct WeaponAbilityTemplateData {
    // The template's name, as the ability records give it.
    std::string name;
    // The template of the shot or slash.
    std::string attack;
    // The sacred blade's wave template; empty for the others.
    std::string wave;
    // Degrees the i-th slash of a burst turns from the look direction.
    std::vector<float> directions;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The weapons' templates, registered with the engine at every start from `FILE`: the four ability
// objects and the shots, waves and slashes they pool. The pool names and starting sizes are the
// game's own and stay in code.
struct WeaponTemplates {
    // The record's file, relative to the data folder.
    static constexpr std::string_view FILE = "abilities_weapons.json";

    // The shots and waves.
    std::vector<WeaponProjectileTemplateData> projectiles;
    // The slashes.
    std::vector<SlashTemplateData> slashes;
    // The ability objects of the wand, the scepter, the sword and the blade.
    WeaponAbilityTemplateData wand;
    WeaponAbilityTemplateData scepter;
    WeaponAbilityTemplateData sword;
    WeaponAbilityTemplateData blade;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);

    // Registers every template of `record`; a slash with no reach is refused with `source` and its
    // key. Returns how many were refused.
    static int Register(const WeaponTemplates& record, std::string_view source);
    // Registers the shipped record's templates.
    static int RegisterDefault();
    // Builds one straight projectile of `data` on `root`, for other abilities' templates.
    static void BuildProjectile(const WeaponProjectileTemplateData& data, Engine::GameObject& root);
};

} // namespace Quellhorn::Core::Abilities
