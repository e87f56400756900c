#include "enemies/enemy/EnemyBehavior.h"

namespace Quellhorn::Core::Enemy {

void EnemyBehavior::Die() {
    onEnemyDied(*this);
}

} // namespace Quellhorn::Core::Enemy
