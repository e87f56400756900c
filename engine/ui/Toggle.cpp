/*
 * Clicks and submits both end in Flip, which goes through SetIsOn, so the check graphic is already
 * updated when listeners hear of the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Quellhorn::Engine {

void Toggle::SetIsOn(bool value) {
    if (value == on)
        return;
    SetIsOnWithoutNotify(value);
    onValueChanged(on);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    ShowState();
}

void Toggle::SetGraphic(Graphic* value) {
    check = value;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* shown = check.Get())
        shown->SetEnabled(on);
}

void Toggle::Flip() {
    // An inactive or non-interactable toggle keeps its state, though the callers have already
    // called Use on the event.
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!on);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    data.Use();
    Flip();
}

void Toggle::OnSubmit(BaseEventData& data) {
    data.Use();
    Flip();
}

} // namespace Quellhorn::Engine
