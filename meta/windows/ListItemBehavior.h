#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Quellhorn::Engine {
class Button;
class RectTransform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Windows {

// One entry of a lobby list window (a character, an upgrade): its rectangle and its one button.
// It watches the interface's selection every frame, so the window learns when keyboard or
// gamepad moves reach the entry and can scroll it into view.
class ListItemBehavior : public Engine::Component {
public:
    // Design-time: the entry's rectangle and its button; both live with the entry.
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Button> upgradeButton;

    // Raised when the interface's selection reaches this entry's button.
    Engine::Event<ListItemBehavior&> onNavigationSelected;

    // True while the interface's selected element is this entry's button.
    bool IsSelected() const { return isSelected; }
    // Makes the entry's button the interface's selected element.
    void Select();
    // Forgets the selection (the window moved it elsewhere).
    void Unselect() { isSelected = false; }
    // Drops the entry's subscriptions; called when the window goes away.
    virtual void Clear() {}

    // Follows the interface's selection.
    void OnUpdate() override;

private:
    bool isSelected = false;
};

} // namespace Quellhorn::Meta::Windows
