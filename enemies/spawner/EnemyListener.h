#pragma once

#include "engine/Object.h"

#include <memory_resource>
#include <unordered_map>

namespace Quellhorn::Core::Enemy {

class EnemyBehavior;

// Something that asked the spawner for enemies and wants to hear when each of them dies (and,
// for rushers, when one is hidden without dying). It keeps the enemies it listens to, so that it
// can let go of all of them when it goes away before they do: a wave's behaviour ends with the
// timeline's graph while its enemies may live on, and a pooled enemy must never call back into a
// listener that no longer exists. A death or a hide stops the listening to that enemy before the
// listener's own step runs.
class EnemyListener {
public:
    EnemyListener() = default;
    EnemyListener(const EnemyListener&) = delete;
    EnemyListener& operator=(const EnemyListener&) = delete;
    // Unsubscribes from every enemy still listened to.
    virtual ~EnemyListener();

    // Subscribes to `enemy`'s death, and to its hiding when `hidden` is set; called by the spawner.
    void Listen(EnemyBehavior& enemy, bool hidden);
    // Unsubscribes from `enemy`; harmless for one not listened to.
    void StopListening(EnemyBehavior& enemy);
    // Unsubscribes from every enemy listened to.
    void StopListeningToAll();
    // The enemies listened to now, destroyed ones included until they are let go.
    int ListenedCount() const { return static_cast<int>(listened.size()); }

protected:
    // An enemy listened to started dying; the listening has already stopped.
    virtual void EnemyDied(EnemyBehavior&) {}
    // An enemy listened to was hidden; the listening has already stopped.
    virtual void EnemyHidden(EnemyBehavior&) {}

private:
    void HandleDied(EnemyBehavior& enemy);
    void HandleHidden(EnemyBehavior& enemy);

    // The nodes of `listened`, reused from one enemy to the next so a wave that keeps its count
    // up allocates nothing.
    std::pmr::unsynchronized_pool_resource listenedNodes;
    std::pmr::unordered_map<const EnemyBehavior*, Engine::Ref<EnemyBehavior>> listened{&listenedNodes};
};

} // namespace Quellhorn::Core::Enemy
