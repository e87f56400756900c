#pragma once

#include "engine/ui/UiInput.h"

namespace Quellhorn::Engine {

class InputAction;
class InputActionMap;

// The UI's input in the game: the mouse and every finger of the touchscreen as pointers, read
// from the input service's devices, and navigation, submit and cancel from the actions
// `Navigate`, `Submit` and `Cancel` of an input-action map (the input-action set's `UI` map).
// Without a map there is no navigation. A press and release inside one frame still counts:
// the button reads held for that frame and released in the next.
class DeviceUiInput : public IUiInputSource {
public:
    // Reads navigation from `uiMap` (null: none). Not owned: the map's asset must outlive the
    // UI or be unset first.
    void SetActions(const InputActionMap* uiMap);

    void ReadPointers(std::vector<PointerInput>& out) override;
    Vector2 Navigation() override;
    bool SubmitPressed() override;
    bool CancelPressed() override;

private:
    InputAction* navigate = nullptr;
    InputAction* submit = nullptr;
    InputAction* cancel = nullptr;
};

} // namespace Quellhorn::Engine
