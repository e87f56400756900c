#pragma once

#include "engine/input/InputActionAsset.h"

#include <memory>
#include <string_view>

namespace Quellhorn::Core::Input {

// The game's input-action set "Input Asset", read from the document embedded in the build, with
// direct handles on its three maps, every action the game knows and the two control schemes.
// The handles point into the engine asset this object owns and live as long as it; one reads
// null only if the embedded document lacked it.
class InputAsset {
public:
    // The actions of the menus: navigation, pointers, and the two menu buttons.
    struct UIActions {
        Engine::InputActionMap* map = nullptr;
        Engine::InputAction* Navigate = nullptr;
        Engine::InputAction* Submit = nullptr;
        Engine::InputAction* Cancel = nullptr;
        Engine::InputAction* Point = nullptr;
        Engine::InputAction* Click = nullptr;
        Engine::InputAction* ScrollWheel = nullptr;
        Engine::InputAction* MiddleClick = nullptr;
        Engine::InputAction* RightClick = nullptr;
        Engine::InputAction* TrackedDevicePosition = nullptr;
        Engine::InputAction* TrackedDeviceOrientation = nullptr;
        // Opens the pause or settings window.
        Engine::InputAction* Settings = nullptr;
        // Closes a window.
        Engine::InputAction* Back = nullptr;
    };
    // The actions of play: the hero's movement vector.
    struct GameplayActions {
        Engine::InputActionMap* map = nullptr;
        Engine::InputAction* Movement = nullptr;
    };
    // Any gamepad control at all, which makes the gamepad the active input.
    struct GamepadDetectionActions {
        Engine::InputActionMap* map = nullptr;
        Engine::InputAction* Detection = nullptr;
    };

    // The set's name in its document.
    static constexpr const char* NAME = "Input Asset";

    // Reads the embedded document; every map starts disabled.
    InputAsset();

    // The embedded document's text.
    static std::string_view Document();

    // The engine's action set.
    Engine::InputActionAsset& asset() const { return *actions; }
    // The schemes "Keyboard" and "Gamepad", or null when the document lacks them.
    const Engine::InputControlScheme* KeyboardScheme() const;
    const Engine::InputControlScheme* GamepadScheme() const;
    // Enables or disables every map.
    void Enable() { actions->Enable(); }
    void Disable() { actions->Disable(); }

    UIActions UI;
    GameplayActions Gameplay;
    GamepadDetectionActions GamepadDetection;

private:
    std::unique_ptr<Engine::InputActionAsset> actions;
};

} // namespace Quellhorn::Core::Input
