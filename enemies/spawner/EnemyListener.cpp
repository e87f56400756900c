/*
 * Keeps a map of enemies in step with the handlers attached to their events. The two handlers turn
 * an enemy's event into the derived class's virtual step, after letting go of that enemy.
 */
#include "enemies/spawner/EnemyListener.h"

#include "enemies/enemy/EnemyBehavior.h"

namespace Quellhorn::Core::Enemy {

EnemyListener::~EnemyListener() {
    StopListeningToAll();
}

void EnemyListener::Listen(EnemyBehavior& enemy, bool hidden) {
    // One subscription per enemy: a second Listen must not make a death count twice.
    if (listened.contains(&enemy))
        StopListening(enemy);
    listened.emplace(&enemy, Engine::Ref<EnemyBehavior>(&enemy));
    enemy.onEnemyDied.Add(this, &EnemyListener::HandleDied);
    if (hidden)
        enemy.onEnemyHidden.Add(this, &EnemyListener::HandleHidden);
}

void EnemyListener::StopListening(EnemyBehavior& enemy) {
    if (listened.erase(&enemy) == 0)
        return;
    // The entry doesn't record whether `hidden` was set, so both handlers are taken off either
    // way.
    enemy.onEnemyDied.Remove(this, &EnemyListener::HandleDied);
    enemy.onEnemyHidden.Remove(this, &EnemyListener::HandleHidden);
}

void EnemyListener::StopListeningToAll() {
    for (auto& [raw, ref] : listened)
        if (EnemyBehavior* enemy = ref.Get()) {
            enemy->onEnemyDied.Remove(this, &EnemyListener::HandleDied);
            enemy->onEnemyHidden.Remove(this, &EnemyListener::HandleHidden);
        }
    listened.clear();
}

void EnemyListener::HandleDied(EnemyBehavior& enemy) {
    // Letting go first means that a derived step which listens to the same enemy again keeps its
    // new subscription.
    StopListening(enemy);
    EnemyDied(enemy);
}

void EnemyListener::HandleHidden(EnemyBehavior& enemy) {
    StopListening(enemy);
    EnemyHidden(enemy);
}

} // namespace Quellhorn::Core::Enemy
