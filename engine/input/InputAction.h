#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputProcessor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

class InputAction;
class InputActionMap;
class InputSystem;

// How an action turns control values into phases. Value: started on the first actuation,
// performed on every change, cancelled back at rest. Button: started and performed when the
// strongest control crosses the press point, cancelled when it falls back. PassThrough: performed
// on every change of any bound control, with that control's value.
enum class InputActionType : int { Value = 0, Button = 1, PassThrough = 2 };
enum class InputActionPhase : int { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Cancelled = 4 };

// What an action's handlers receive: the phase being reported and the value at that moment.
// Valid for the duration of the call only.
struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    Vector2 value;
    // 1 for buttons and axes, 2 for 2D values.
    int dimension = 1;

    Vector2 ReadVector2() const { return value; }
    // The axis value, or the length of a 2D value.
    float ReadFloat() const { return dimension == 1 ? value.x : value.Magnitude(); }
    // True when the value is at or beyond the press point.
    bool ReadButton() const;
};

// One binding as the document gives it. A composite ("2DVector", "1DAxis") is followed by its
// parts, each named for its role ("up", "negative", ...).
struct InputBinding {
    std::string name, path, processors, interactions, groups, action;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

// One action of a map: its bindings, resolved once to device controls, its phase and value, and
// the three events. Actions belong to their map and live as long as the asset. Evaluation and
// event delivery happen in the input step of each frame, so every reader in a frame sees one
// phase and one value.
class InputAction {
public:
    // The control level at which a button counts as pressed, and the lower level at which it
    // counts as released again.
    static constexpr float pressPoint = 0.5f;
    static constexpr float releasePoint = 0.375f;

    // An action of `parent`, disabled until enabled; the asset reader fills in its bindings.
    InputAction(InputActionMap& parent, std::string name, InputActionType type);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    // The action's name, kind and owning map, as the document gives them.
    const std::string& name() const { return actionName; }
    InputActionType type() const { return actionType; }
    InputActionMap& map() const { return *owner; }
    // "Vector2", "Button", "Axis" or empty, as the document says.
    const std::string& expectedControlType() const { return controlType; }
    // When set, a control already actuated at enabling is reported in the next input step; when
    // not, a held button must be released and pressed again. Value actions always check.
    bool initialStateCheck() const { return checkInitialState; }
    // The document's bindings of this action, composites followed by their parts.
    const std::vector<InputBinding>& bindings() const { return documentBindings; }

    // Where the action stands after this frame's input step.
    InputActionPhase phase() const { return currentPhase; }
    bool enabled() const { return isEnabled; }
    // Starts reporting from the next input step (see `initialStateCheck`).
    void Enable();
    // Cancels an action in progress (its handlers hear it at once) and stops reporting.
    void Disable();

    // The value this frame (zero while disabled or at rest).
    Vector2 ReadVector2() const { return currentValue; }
    // The axis value, or the length of a 2D value.
    float ReadFloat() const { return dimension == 1 ? currentValue.x : currentValue.Magnitude(); }
    // True while the strongest control is beyond the press point.
    bool IsPressed() const { return pressed; }
    // The press point was crossed up, or down, or the action performed, in this frame's input step.
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    // 1 or 2: the size of the action's value.
    int valueDimension() const { return dimension; }

    // Called in the input step with the new phase and value.
    Event<const InputActionContext&> started, performed, cancelled;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputSystem;

    enum class Composite : int { None = 0, Vector2D = 1, Axis1D = 2 };
    enum class Role : int { Up = 0, Down = 1, Left = 2, Right = 3, Negative = 4, Positive = 5 };
    struct BoundControl {
        ControlRef ref;
        Vector2 last;
    };
    struct Part {
        Role role = Role::Up;
        std::vector<ControlRef> controls;
        std::vector<InputProcessor> processors;
        std::string groups;
    };
    struct Resolved {
        Composite composite = Composite::None;
        std::vector<BoundControl> controls;
        std::vector<Part> parts;
        std::vector<InputProcessor> processors;
        std::string groups;
        int dimension = 1;
        // 2D vectors: 0 digital and normalised, 1 digital, 2 analog.
        int mode = 0;
        float minValue = -1, maxValue = 1;
        // 1D axes: 0 neither side wins (both held reads the middle), 1 positive, 2 negative.
        int whichSideWins = 0;
        Vector2 last;
    };

    // Reads the bound controls and queues the events of this frame's phase changes.
    void Evaluate(InputSystem& input);
    Vector2 ReadBinding(const InputSystem& input, const Resolved& binding) const;
    Vector2 ReadComposite(const InputSystem& input, const Resolved& binding) const;
    Vector2 ReadControl(const InputSystem& input, const ControlRef& ref) const;
    float Actuation(Vector2 value) const;
    bool InMask(const std::string& groups) const;
    void TakeBaseline();
    Event<const InputActionContext&>& EventFor(InputActionPhase phase);

    InputActionMap* owner;
    std::string actionName;
    InputActionType actionType;
    std::string controlType;
    bool checkInitialState = false;
    std::vector<InputBinding> documentBindings;
    std::vector<InputProcessor> processors;
    std::vector<Resolved> resolved;
    int dimension = 1;

    InputActionPhase currentPhase = InputActionPhase::Disabled;
    bool isEnabled = false;
    bool pressed = false;
    bool blockedUntilRelease = false;
    bool initialPending = false;
    Vector2 currentValue;
    int64_t pressedFrame = -1, releasedFrame = -1, performedFrame = -1;
};

} // namespace Quellhorn::Engine
