#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace Quellhorn::Engine {

class Graphic;

// An on/off switch: a click or a submit flips it; its check graphic is shown only while on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    bool isOn() const { return on; }
    // Changes the state and raises `onValueChanged` when it differs.
    void SetIsOn(bool value);
    // Changes the state without raising anything.
    void SetIsOnWithoutNotify(bool value);
    // The graphic shown while on (not owned; may be null).
    Graphic* graphic() const { return check.Get(); }
    void SetGraphic(Graphic* value);

    // Raised with the new state.
    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

private:
    void Flip();
    void ShowState();

    bool on = false;
    Ref<Graphic> check;
};

} // namespace Quellhorn::Engine
