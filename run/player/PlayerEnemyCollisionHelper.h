#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Core {

class PlayerBehavior;

// The component on the hero's child object that carries the hero's trigger collider. It owns no
// rules: it forwards every contact that starts or ends to the hero, so the hero's body and its
// touch area can be placed and sized apart from the view.
class PlayerEnemyCollisionHelper : public Engine::Component {
public:
    // Design-time: the hero the contacts go to; may be empty.
    Engine::Ref<PlayerBehavior> player;

    void OnTriggerEnter(Engine::Collider2D& other) override;
    void OnTriggerExit(Engine::Collider2D& other) override;
};

} // namespace Quellhorn::Core
