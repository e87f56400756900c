#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace Quellhorn::Core::Input {

// A button that takes part in keyboard and gamepad focus: when the UI selects it, it asks the
// input service's focus-arrow presenter to show the arrows beside it, and when it loses the
// selection (or is disabled) it gives them back. While highlighted it watches its own position
// so that the arrows follow it when it moves, as in a scrolling list.
class HighlightableButtonUI : public Engine::Component, public Engine::ISelectHandler, public Engine::IDeselectHandler {
public:
    // True while the presenter shows its arrows beside this button; the presenter sets it.
    bool IsHighlighted = false;

    // Takes the button of its object.
    void OnCreate() override;
    // Shows the arrows when the button is enabled, and remembers where the button stands.
    virtual void Highlight();
    // Gives the arrows back when they are shown here.
    virtual void StopHighlighting();
    // The UI selected the button.
    void OnSelect(Engine::BaseEventData& data) override;
    // The UI selected something else.
    void OnDeselect(Engine::BaseEventData& data) override;
    // A disabled button keeps no arrows.
    void OnDisable() override;
    // Moves the arrows with the button.
    void OnUpdate() override;

    // The button on the same object, or null.
    Engine::Button* button() const { return ownButton.Get(); }

private:
    Engine::Ref<Engine::Button> ownButton;
    // The world position the arrows were last placed for.
    Engine::Vector3 savedPosition;
};

} // namespace Quellhorn::Core::Input
