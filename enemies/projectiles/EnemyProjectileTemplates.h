#pragma once

#include "engine/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Core::Enemy {

// The design values of one enemy shot's object, from which its engine template is built.
struct EnemyProjectileTemplateData {
    // The engine template's name, which ranged enemies name as their shot.
    std::string name;
    // The shot's sprite and its shadow's (empty for none).
    std::string sprite;
    std::string shadowSprite;
    // The radius of its trigger, world units.
    float colliderRadius = 0.1f;
    // World units per second and game seconds of one flight.
    float speed = 3;
    float lifetime = 4;
    // Whether a touch on the hero ends it.
    bool hideOnHit = true;
    // Whether its art is drawn facing left and turns along its flight.
    bool turnsAlongFlight = false;
    // Draw order among the field's sprites.
    int32_t sortingOrder = 12;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// The catalogue of enemy shots, read from "enemy_projectiles.json".
struct EnemyProjectilesDatabase {
    std::vector<EnemyProjectileTemplateData> projectiles;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
    // Reads the catalogue; an entry without a name, or with a speed, lifetime or radius that
    // cannot work, is refused with a logged error naming the file and entry.
    static EnemyProjectilesDatabase Load(std::string_view path = "enemy_projectiles.json");
};

// Registers one engine template per entry of `database`; returns how many. A start-up hook
// does this for the shipped catalogue at every engine start.
int RegisterEnemyProjectileTemplates(const EnemyProjectilesDatabase& database);

} // namespace Quellhorn::Core::Enemy
