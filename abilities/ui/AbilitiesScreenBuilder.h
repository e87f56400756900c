#pragma once

namespace Quellhorn::Core::Abilities::UI {

class AbilitiesIndicatorsListBehavior;
class AbilitiesWindowBehavior;

// The level-up window and the two rows of owned abilities, built in code on canvases of their own:
// the window under the result windows, the rows above the pause window's dimming.
struct AbilitiesScreen {
    // The window, inactive until shown; lives with the run scene.
    AbilitiesWindowBehavior* window = nullptr;
    // The rows of active and of passive abilities, hidden until shown.
    AbilitiesIndicatorsListBehavior* activeRow = nullptr;
    AbilitiesIndicatorsListBehavior* passiveRow = nullptr;
};

// Builds the window and the rows in the active scene.
AbilitiesScreen BuildAbilitiesScreen();

} // namespace Quellhorn::Core::Abilities::UI
