#pragma once

#include "enemies/enemy/EnemyDropData.h"
#include "enemies/enemy/EnemyType.h"
#include "enemies/enemy/RangedAttackData.h"
#include "engine/Json.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace Quellhorn::Core::Enemy {

// The design values of one enemy kind's object, from which its engine template is built: the
// look (sprite, animator, shadow), the touch radius and the behaviour's tuning.
struct EnemyBuildData {
    // The sprite shown before the animator's first frame; "slime" is used while it is missing.
    std::string sprite;
    // The animator controller's file, relative to the data folder; may be empty.
    std::string animator;
    // The shadow's sprite; empty for none.
    std::string shadowSprite;
    // The radius of the enemy's trigger, world units.
    float colliderRadius = 0.25f;
    // World units per second.
    float speed = 1;
    // Contact damage factor, times the stage's scaled enemy damage.
    float damage = 1;
    // Health factor, times the stage's scaled enemy health; above 0.
    float hp = 1;
    // Whether a projectile's kick-back moves it.
    bool canBeKickedBack = true;
    // Whether it fades in when it appears.
    bool shouldFadeIn = false;
    // Strength of the scale punch on a hit (0.2 squeezes x by a fifth).
    float hitScaleAmount = 0.2f;
    // The peak colour of the hit flash.
    Engine::Color hitColor = Engine::Color::White();
    // Whether the kind shoots, as `rangedAttack` says.
    bool ranged = false;
    // The shooting of a ranged kind; unused otherwise.
    RangedAttackData rangedAttack;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

// One entry of the enemies catalogue: the kind, the name of the engine template that makes its
// object, its icon and what it drops.
struct EnemyData {
    // The kind.
    EnemyType type = EnemyType::Pumpkin;
    // The name of the engine template of the kind's object.
    std::string templateName;
    // The icon's sprite name.
    std::string icon;
    // The drop list, rolled in order when the enemy dies.
    std::vector<EnemyDropData> enemyDrop;
    // How the template is built.
    EnemyBuildData build;

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor);
};

} // namespace Quellhorn::Core::Enemy
