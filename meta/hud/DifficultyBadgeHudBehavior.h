#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Label;
}

namespace Quellhorn::Meta::Hud {

// The run's badge: the mode played and its tier, "Endless · Hard".
class DifficultyBadgeHudBehavior : public Engine::Component {
public:
    // Design-time; nothing is shown without it.
    Engine::Ref<Engine::Label> badgeLabel;

    void OnUpdate() override;
};

} // namespace Quellhorn::Meta::Hud
