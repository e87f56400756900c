#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace Quellhorn::Engine {

// A push button: a click of the pointer or a submit while it is selected raises `onClick`. A
// button that is not interactable (itself or through a canvas group) ignores both, but still
// takes the hit, so clicks do not fall through to what lies below it.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // Raised on each accepted click or submit.
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

private:
    void Press();
};

} // namespace Quellhorn::Engine
