#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

namespace Quellhorn::Engine {
class Label;
}

namespace Quellhorn::Meta::Hud {

// The run's count of element combos; empty until the first one. The text is written only when the
// count changes.
class ComboHudBehavior : public Engine::Component {
public:
    // Design-time; nothing is shown without it.
    Engine::Ref<Engine::Label> comboLabel;
    std::string format = "Combos: {0}";
    // The count shown now; -1 before the first frame.
    int lastDisplayedCount = -1;

    void OnUpdate() override;
};

} // namespace Quellhorn::Meta::Hud
