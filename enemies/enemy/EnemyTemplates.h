#pragma once

#include "enemies/enemy/DissolveSettings.h"
#include "enemies/enemy/EnemyData.h"

#include <functional>

namespace Quellhorn::Engine {
class GameObject;
}

namespace Quellhorn::Core::Enemy {

class EnemyBehavior;
struct EnemiesDatabase;

// The sprite used for an enemy kind whose own art is missing.
inline constexpr const char* FALLBACK_ENEMY_SPRITE = "slime";

// Fills `root` as an enemy of `data`: the behaviour with its design values and `dissolve`, a
// kinematic body and a trigger of the kind's radius on the enemies' layer, the sprite with its
// animator, and the shadow when the kind has one.
void BuildEnemy(const EnemyData& data, const DissolveSettings& dissolve, Engine::GameObject& root);
// The same with the behaviour that `addBehaviour` adds to `root` (a boss's own), which then gets the
// kind's design values and references like any enemy's.
void BuildEnemy(const EnemyData& data, const DissolveSettings& dissolve, Engine::GameObject& root,
                const std::function<EnemyBehavior&(Engine::GameObject& root)>& addBehaviour);

// Registers one engine template per entry of `database`, under the entry's template name (a
// kind listed twice is registered from its first entry); returns how many were registered. A
// start-up hook does this for the shipped catalogue at every engine start.
int RegisterEnemyTemplates(const EnemiesDatabase& database);

} // namespace Quellhorn::Core::Enemy
