#pragma once

namespace Quellhorn::Core::UI::Chest {
class ChestWindowBehavior;
}

namespace Quellhorn::Core::Abilities::UI {

class AbilitiesIndicatorsListBehavior;
class AbilitiesWindowBehavior;

// The level-up window, the chest window and the two rows of owned abilities, built in code on
// canvases of their own: the windows under the result windows, the rows above the pause window's
// dimming.
struct AbilitiesScreen {
    // The window, inactive until shown; lives with the run scene.
    AbilitiesWindowBehavior* window = nullptr;
    // The rows of active and of passive abilities, hidden until shown.
    AbilitiesIndicatorsListBehavior* activeRow = nullptr;
    AbilitiesIndicatorsListBehavior* passiveRow = nullptr;
    // The chest window, inactive until opened; lives with the run scene.
    Core::UI::Chest::ChestWindowBehavior* chestWindow = nullptr;
};

// Builds the windows and the rows in the active scene.
AbilitiesScreen BuildAbilitiesScreen();

} // namespace Quellhorn::Core::Abilities::UI
