/*
 * Turns mouse, touchscreen and action state into the pointer list and navigation values that the
 * event system asks for each frame.
 */
#include "engine/ui/DeviceUiInput.h"

#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

namespace Quellhorn::Engine {

void DeviceUiInput::SetActions(const InputActionMap* uiMap) {
    // The actions are looked up here only, so a different map takes effect after another call.
    navigate = uiMap ? uiMap->FindAction("Navigate") : nullptr;
    submit = uiMap ? uiMap->FindAction("Submit") : nullptr;
    cancel = uiMap ? uiMap->FindAction("Cancel") : nullptr;
}

void DeviceUiInput::ReadPointers(std::vector<PointerInput>& out) {
    out.clear();
    const InputSystem& input = InputSystem::Current();
    if (const Mouse* mouse = input.mouse()) {
        bool held = mouse->isPressed(MouseButton::Left) || mouse->wasPressedThisFrame(MouseButton::Left);
        out.push_back({-1, mouse->position(), held, mouse->scroll(), false});
    }
    if (const Touchscreen* screen = input.touchscreen())
        for (const Touch& touch : screen->touches()) {
            // Leaving the touch out makes the event system treat that pointer as gone.
            if (touch.phase == TouchPhase::None)
                continue;
            // Clearing the top bit keeps the id from being negative, so no finger can share the
            // mouse's -1; 0x80000005 becomes 5.
            int id = static_cast<int>(touch.fingerId & 0x7fffffff);
            out.push_back({id, touch.position, touch.isInProgress(), {}, true});
        }
}

Vector2 DeviceUiInput::Navigation() {
    return navigate && navigate->enabled() ? navigate->ReadVector2() : Vector2{};
}

bool DeviceUiInput::SubmitPressed() {
    return submit && submit->enabled() && submit->WasPressedThisFrame();
}

bool DeviceUiInput::CancelPressed() {
    return cancel && cancel->enabled() && cancel->WasPressedThisFrame();
}

} // namespace Quellhorn::Engine
