/*
 * Keeps one active kind of input and pushes each change outward. Waking builds the action set,
 * places the presenter, fetches the save record and then picks the start kind. OnUpdate and the
 * gamepad action call Switch, which writes the record, adjusts the stick and the arrows, and then
 * raises the event. Movement is read after the switching tests, so it follows the kind they settle
 * on. The record doubles as the live state: without it nothing switches.
 */
#include "core/input/InputManager.h"

#include "core/input/HighlightsParentBehavior.h"
#include "core/input/JoystickBehavior.h"
#include "core/services/ServiceLocator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StartupHooks.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Quellhorn::Core::Input {

namespace {

Engine::Ref<InputManager> instance;

Engine::StartupHook clearInstance{Engine::StartupPhase::ProcessStart, [] { instance.Reset(); }};

} // namespace

InputManager* InputManager::Instance() {
    return instance.Get();
}

void InputManager::OnCreate() {
    if (instance) {
        // A duplicate leaves here with no action set, and the null tests in OnEnable, OnDisable,
        // OnUpdate and OnDestroy then keep it from touching the live service's actions.
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::KeepAcrossSceneLoads(gameObject());
    ServiceLocator::RegisterInputManager(this);

    inputAsset = std::make_unique<Input::InputAsset>();
    Engine::UiSystem::Current().deviceInput().SetActions(inputAsset->UI.map);
    PlaceHighlights();

    if (Save::ISaveManager* saves = ServiceLocator::SaveManager())
        save = saves->GetSave<InputSave>(InputSave::SAVE_NAME);
    // The start kind overwrites whatever the record held and is written directly, not through
    // Switch, so no listener is called for it.
    if (!save)
        Engine::Log::Error("The record \"{}\" is not available; the input service does not switch",
                           InputSave::SAVE_NAME);
    else
        save->activeInput =
            Engine::InputSystem::Current().gamepad() ? InputType::Gamepad : InputType::UIJoystick;

    if (Engine::InputAction* detection = inputAsset->GamepadDetection.Detection)
        detection->performed.Add(this, &InputManager::GamepadDetection);
}

void InputManager::PlaceHighlights() {
    if (HighlightsParentBehavior* given = highlightsParent.Get()) {
        given->transform().SetParent(&transform(), false);
        return;
    }
    Engine::RectTransform& rect = Engine::RectTransform::Create("Highlights Parent", &transform());
    Engine::GameObject& object = rect.gameObject();
    // Inactive while it is put together, so that the canvas settings are in place before the
    // presenter wakes.
    object.SetActive(false);
    auto& scaler = object.AddComponent<Engine::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(highlightsReferenceResolution);
    scaler.SetMatchWidthOrHeight(highlightsMatchWidthOrHeight);
    scaler.SetScreenMatchMode(highlightsScreenMatchMode);
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(HIGHLIGHTS_SORTING_ORDER);
    highlightsParent = &object.AddComponent<HighlightsParentBehavior>();
    object.SetActive(true);
}

void InputManager::OnEnable() {
    if (inputAsset)
        inputAsset->Enable();
}

void InputManager::OnDisable() {
    if (inputAsset)
        inputAsset->Disable();
}

void InputManager::OnDestroy() {
    // At process end the engine may already be gone, and then there is no UI system to detach
    // from.
    if (!inputAsset || !Engine::Engine::Exists())
        return;
    if (auto* ui = Engine::Engine::Current().FindSystem<Engine::UiSystem>())
        ui->deviceInput().SetActions(nullptr);
}

InputType InputManager::ActiveInput() const {
    return save ? save->activeInput : InputType::UIJoystick;
}

void InputManager::OnUpdate() {
    if (!inputAsset || !save)
        return;
    Engine::InputSystem& input = Engine::InputSystem::Current();

    // The second test reads ActiveInput() afresh, so it has the last word: a key and a left click
    // in one frame, starting from the stick, switch to Keyboard and back to UIJoystick, and the
    // event is raised twice.
    if (ActiveInput() != InputType::Keyboard) {
        Engine::Keyboard* keyboard = input.keyboard();
        // Reads a key held now or tapped and let go within the frame.
        if (keyboard && keyboard->wasUpdatedThisFrame() &&
            keyboard->ReadControl(Engine::Keyboard::anyKeyControl).x > 0)
            Switch(InputType::Keyboard);
    }
    if (ActiveInput() != InputType::UIJoystick) {
        Engine::Mouse* mouse = input.mouse();
        Engine::Touchscreen* touchscreen = input.touchscreen();
        bool clicked = mouse && mouse->wasPressedThisFrame(Engine::MouseButton::Left);
        bool gamepadLost = ActiveInput() == InputType::Gamepad && !input.gamepad();
        bool touched = touchscreen && touchscreen->wasUpdatedThisFrame();
        if (clicked || gamepadLost || touched)
            Switch(InputType::UIJoystick);
    }

    JoystickBehavior* stick = joystick.Get();
    // With UIJoystick active but no stick registered, the movement action is read instead.
    if (ActiveInput() == InputType::UIJoystick && stick)
        movementValue = stick->Value();
    else if (Engine::InputAction* movement = inputAsset->Gameplay.Movement)
        movementValue = movement->ReadVector2();
    else
        movementValue = {};
}

void InputManager::GamepadDetection(const Engine::InputActionContext&) {
    if (save && ActiveInput() != InputType::Gamepad)
        Switch(InputType::Gamepad);
}

// Uses the record without a test, so a caller must check it first, as OnUpdate and
// GamepadDetection do.
void InputManager::Switch(InputType next) {
    InputType previous = save->activeInput;
    save->activeInput = next;
    JoystickBehavior* stick = joystick.Get();
    HighlightsParentBehavior* highlights = highlightsParent.Get();
    if (next == InputType::UIJoystick) {
        if (stick)
            stick->Enable();
        if (highlights)
            highlights->DisableArrows();
    } else {
        if (stick)
            stick->Disable();
        if (highlights)
            highlights->EnableArrows();
    }
    // Raised last, so that a listener asking for ActiveInput(), the stick or the arrows finds the
    // new state.
    inputChanged(previous, next);
}

void InputManager::RegisterJoystick(JoystickBehavior* stick) {
    joystick = stick;
    if (!stick)
        return;
    if (ActiveInput() == InputType::UIJoystick)
        stick->Enable();
    else
        stick->Disable();
}

void InputManager::RemoveJoystick(JoystickBehavior* stick) {
    // A new stick may register before the old one is destroyed; the comparison keeps the old one's
    // leaving from removing the new one.
    if (stick && joystick.Get() == stick)
        joystick.Reset();
}

} // namespace Quellhorn::Core::Input
