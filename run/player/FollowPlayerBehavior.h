#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quellhorn::Core {

// Keeps its object at a fixed offset from the hero every frame, for things that go where the hero
// goes without being the hero's children (and so without turning or flipping with it).
class FollowPlayerBehavior : public Engine::Component {
public:
    // Design-time: world units from the hero's position to this object's.
    Engine::Vector3 offset;

    void OnUpdate() override;
};

} // namespace Quellhorn::Core
