#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Label;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Abilities {
class AbilityData;
}

namespace Quellhorn::Core::UI::Chest {

// The reward a chest's reel line stops on: the ability's icon and its title, hidden while the
// line turns.
class ChestAbilityBehavior : public Engine::Component {
public:
    // Design-time: the reward's icon and title; either may be empty.
    Engine::Ref<Engine::UiImage> abilityIcon;
    Engine::Ref<Engine::Label> abilityDescription;

    // Fills the preview with `ability`'s icon and title.
    void Init(const Abilities::AbilityData& ability);
    // Shows the preview, or hides it.
    void Show();
    void Hide();
};

} // namespace Quellhorn::Core::UI::Chest
