/*
 * A click or submit uses up its event first, then raises onClick if the button accepts input.
 */
#include "engine/ui/Button.h"

namespace Quellhorn::Engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    onClick();
}

void Button::OnPointerClick(PointerEventData& data) {
    data.Use();
    Press();
}

void Button::OnSubmit(BaseEventData& data) {
    data.Use();
    Press();
}

} // namespace Quellhorn::Engine
