#pragma once

#include "core/input/IInputManager.h"
#include "core/input/InputAsset.h"
#include "core/input/InputSave.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/input/InputAction.h"
#include "engine/ui/CanvasScaler.h"

#include <memory>

namespace Quellhorn::Core::Input {

// The input service: it knows which kind of input the player is using (the on-screen stick, the
// keyboard or a gamepad), switches as soon as another device is touched and tells its listeners,
// and hands out one movement vector per frame. It owns the game's action set, and on a child
// object of its own (with its own canvas, so that it outlives every scene as the service does) the
// focus-arrow presenter that keyboard and gamepad players see beside the focused button. One
// instance lives for the whole process, kept across scene loads and registered with the shell; a
// second one destroys its object.
class InputManager : public Engine::Component, public IInputManager {
public:
    // The sorting order of the presenter's canvas: above every screen of the game.
    static constexpr int HIGHLIGHTS_SORTING_ORDER = 1000;

    // Design-time: a presenter to use instead of the one made at waking; it is moved under this
    // object. Reads as none once destroyed.
    Engine::Ref<HighlightsParentBehavior> highlightsParent;
    // Design-time: the resolution the presenter's canvas is scaled against, in pixels, its
    // match mode and its width-or-height match (0 width, 1 height); the same as the game's screens.
    Engine::Vector2 highlightsReferenceResolution{1080, 1920};
    Engine::ScreenMatchMode highlightsScreenMatchMode = Engine::ScreenMatchMode::Expand;
    float highlightsMatchWidthOrHeight = 0;

    // The live service, or null.
    static InputManager* Instance();

    // The kind in the record "Input"; the on-screen stick while the record is missing.
    InputType ActiveInput() const override;
    // The action set, made at waking and kept as long as the service.
    Input::InputAsset& InputAsset() override { return *inputAsset; }
    // The movement taken in this frame's update, each axis -1 to 1.
    Engine::Vector2 MovementValue() const override { return movementValue; }
    // The registered stick, or null (also once destroyed).
    JoystickBehavior* Joystick() const override { return joystick.Get(); }
    // The presenter under this object, or null once destroyed.
    HighlightsParentBehavior* Highlights() const override { return highlightsParent.Get(); }
    // Raised with the previous and the new kind on every switch.
    Engine::Event<InputType, InputType>& onInputChanged() override { return inputChanged; }
    // Remembers the stick and shows or hides it for the active kind.
    void RegisterJoystick(JoystickBehavior* stick) override;
    // Forgets the stick when it is the registered one; another stick's leaving changes nothing.
    void RemoveJoystick(JoystickBehavior* stick) override;

    // Becomes the one service (or destroys its object), builds the action set and the presenter,
    // picks the start mode from the connected devices and registers with the shell.
    void OnCreate() override;
    // Enables the whole action set.
    void OnEnable() override;
    // Disables the whole action set.
    void OnDisable() override;
    // Switches on keys, clicks, touches and a lost gamepad, then takes the frame's movement.
    void OnUpdate() override;
    // Lets go of the UI's navigation actions.
    void OnDestroy() override;

private:
    // A gamepad control was used.
    void GamepadDetection(const Engine::InputActionContext& context);
    // Makes `next` the active kind and tells the stick, the presenter and the listeners.
    void Switch(InputType next);
    // Makes the presenter under this object, or moves the design-time one here.
    void PlaceHighlights();

    std::unique_ptr<Input::InputAsset> inputAsset;
    std::shared_ptr<InputSave> save;
    Engine::Vector2 movementValue;
    Engine::Ref<JoystickBehavior> joystick;
    Engine::Event<InputType, InputType> inputChanged;
};

} // namespace Quellhorn::Core::Input
