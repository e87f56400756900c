#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Label;
class Sprite;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Abilities::UI {

// One slot of a row of owned abilities: the ability's icon and its level counted from 1, or an
// empty frame where an ability of that kind could still go. The row decides what each slot shows.
class AbilityIndicatorBehavior : public Engine::Component {
public:
    // Design-time references; either may be empty.
    Engine::Ref<Engine::UiImage> iconImage;
    Engine::Ref<Engine::Label> levelText;

    // Shows `icon` at full alpha and, when `showLevel`, the 0-based `level` counted from 1.
    void Show(const Engine::Sprite* icon, int level, bool showLevel);
    // Shows the slot empty: no icon, no text.
    void Show();
    // Deactivates the slot.
    void Hide();
    // Whether the slot shows an ability.
    bool IsFilled() const { return filled; }

private:
    bool filled = false;
};

} // namespace Quellhorn::Core::Abilities::UI
