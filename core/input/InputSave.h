#pragma once

#include "core/input/InputType.h"
#include "core/save/ISave.h"
#include "engine/Json.h"

namespace Quellhorn::Core::Input {

// The save record "Input": the kind of input active at the last switch. It is written on every
// switch and stored with the save, but the input service picks its start mode from the devices
// connected at start, never from this value.
class InputSave : public Save::ISave {
public:
    // The save record name.
    static constexpr const char* SAVE_NAME = "Input";

    // The active kind of input, stored as its integer.
    InputType activeInput = InputType::UIJoystick;

    // The active kind of input.
    InputType ActiveInput() const { return activeInput; }
    void SetActiveInput(InputType value) { activeInput = value; }

    // Lists the stored fields.
    void Visit(Engine::RecordVisitor& visitor) override { visitor.Field("activeInput", activeInput); }
};

} // namespace Quellhorn::Core::Input
