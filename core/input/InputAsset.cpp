/*
 * Loads the action document once and looks up each map and action by name, so that callers use
 * plain pointers instead of searching by text. The control schemes are the exception: they are
 * searched for on each call.
 */
#include "core/input/InputAsset.h"

namespace Quellhorn::Core::Input {

InputAsset::InputAsset() : actions(Engine::InputActionAsset::FromJson(Document(), NAME)) {
    // Paths have the form map/action. The names must match the embedded document exactly, since an
    // action renamed there leaves its handle null here.
    auto find = [this](const char* path) { return actions->FindAction(path); };
    UI.map = actions->FindMap("UI");
    UI.Navigate = find("UI/Navigate");
    UI.Submit = find("UI/Submit");
    UI.Cancel = find("UI/Cancel");
    UI.Point = find("UI/Point");
    UI.Click = find("UI/Click");
    UI.ScrollWheel = find("UI/ScrollWheel");
    UI.MiddleClick = find("UI/MiddleClick");
    UI.RightClick = find("UI/RightClick");
    UI.TrackedDevicePosition = find("UI/TrackedDevicePosition");
    UI.TrackedDeviceOrientation = find("UI/TrackedDeviceOrientation");
    UI.Settings = find("UI/Settings");
    UI.Back = find("UI/Back");
    Gameplay.map = actions->FindMap("Gameplay");
    Gameplay.Movement = find("Gameplay/Movement");
    GamepadDetection.map = actions->FindMap("GamepadDetection");
    GamepadDetection.Detection = find("GamepadDetection/Detection");
}

const Engine::InputControlScheme* InputAsset::KeyboardScheme() const {
    return actions->FindControlScheme("Keyboard");
}

const Engine::InputControlScheme* InputAsset::GamepadScheme() const {
    return actions->FindControlScheme("Gamepad");
}

} // namespace Quellhorn::Core::Input
