#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Label;
}

namespace Quellhorn::Meta::Windows {

// Shows today's three daily modifiers in the lobby, the same a daily run of today plays.
class DailyModifierPreviewBehavior : public Engine::Component {
public:
    // Design-time; nothing is shown without it.
    Engine::Ref<Engine::Label> modifiersLabel;

    void OnEnable() override { Refresh(); }
    // "Today: " and the modifiers' names joined by " · ".
    void Refresh();
};

} // namespace Quellhorn::Meta::Windows
