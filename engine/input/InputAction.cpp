/*
 * Turns the readings of bound controls into an action's value, phase and events. `Enable` resets
 * the state, registers the asset and takes a baseline; after that, `Evaluate` reads the resolved
 * bindings through their processors, compares the result with what it kept from the step before,
 * and queues events with the input system. Pass-through actions compare control by control, while
 * value and button actions follow the one strongest binding. `Disable` clears the state and calls
 * `cancelled` itself instead of queuing it.
 */
#include "engine/input/InputAction.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quellhorn::Engine {

namespace {
// Null while no engine exists, so a caller must test the result before reading controls.
InputSystem* RunningInput() {
    return Engine::Exists() ? &InputSystem::Current() : nullptr;
}
} // namespace

bool InputActionContext::ReadButton() const {
    return (dimension == 1 ? std::abs(value.x) : value.Magnitude()) >= InputAction::pressPoint;
}

InputAction::InputAction(InputActionMap& parent, std::string name, InputActionType type)
    : owner(&parent), actionName(std::move(name)), actionType(type) {}

// The stamp goes stale by itself when the frame count moves on, so no flag has to be cleared
// between frames.
bool InputAction::WasPressedThisFrame() const {
    return pressedFrame == Time::frameCount();
}
bool InputAction::WasReleasedThisFrame() const {
    return releasedFrame == Time::frameCount();
}
bool InputAction::WasPerformedThisFrame() const {
    return performedFrame == Time::frameCount();
}

Event<const InputActionContext&>& InputAction::EventFor(InputActionPhase phase) {
    switch (phase) {
    case InputActionPhase::Started:
        return started;
    case InputActionPhase::Performed:
        return performed;
    default:
        return cancelled;
    }
}

void InputAction::Enable() {
    if (isEnabled)
        return;
    isEnabled = true;
    currentPhase = InputActionPhase::Waiting;
    currentValue = {};
    pressed = false;
    owner->asset().Register();
    TakeBaseline();
}

void InputAction::Disable() {
    if (!isEnabled)
        return;
    // Saved before the reset below, because it decides whether handlers are owed a `cancelled`
    // call.
    InputActionPhase was = currentPhase;
    isEnabled = false;
    currentPhase = InputActionPhase::Disabled;
    currentValue = {};
    pressed = false;
    if (InputSystem* input = owner->asset().system)
        input->Drop(*this);
    if (was == InputActionPhase::Started || was == InputActionPhase::Performed) {
        // The state is already cleared here, so a handler that reads the action sees it disabled
        // with a zero value.
        InputActionContext context{this, InputActionPhase::Cancelled, {}, dimension};
        cancelled(context);
    }
}

// What the controls read at enabling: without an initial state check, only changes from here on
// count, and a button already held must be let go first.
void InputAction::TakeBaseline() {
    bool checks = checkInitialState || actionType == InputActionType::Value;
    InputSystem* input = RunningInput();
    initialPending = checks;
    blockedUntilRelease = false;
    for (Resolved& binding : resolved) {
        binding.last = {};
        for (BoundControl& control : binding.controls)
            control.last = {};
    }
    // With an initial check the baselines stay at zero, so a control already held differs from
    // them in the first `Evaluate`.
    if (checks || !input)
        return;
    float strongest = 0;
    for (Resolved& binding : resolved) {
        if (binding.composite == Composite::None) {
            for (BoundControl& control : binding.controls) {
                // Stored after the processors, as `Evaluate` does, so that the first comparison is
                // like with like.
                control.last =
                    InputProcessor::ApplyAll(binding.processors, ReadControl(*input, control.ref), dimension);
                strongest = std::max(strongest, Actuation(control.last));
            }
        } else {
            binding.last = ReadComposite(*input, binding);
            strongest = std::max(strongest, Actuation(binding.last));
        }
    }
    // Consulted for button actions: a control at 0.6 now blocks the action until an `Evaluate`
    // reads it below `releasePoint`.
    blockedUntilRelease = strongest >= pressPoint;
}

float InputAction::Actuation(Vector2 value) const {
    return dimension == 1 ? std::abs(value.x) : value.Magnitude();
}

// Looks for the asset's mask among the names in `groups`, which are separated by semicolons. With
// the mask "Pad", "Keys;Pad" matches and "Keys" does not; empty groups match only when no mask is
// set.
bool InputAction::InMask(const std::string& groups) const {
    const std::string& mask = owner->asset().bindingMask();
    if (mask.empty())
        return true;
    std::string_view rest = groups;
    while (!rest.empty()) {
        size_t split = rest.find(';');
        if (SameName(rest.substr(0, split), mask))
            return true;
        rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    }
    return false;
}

Vector2 InputAction::ReadControl(const InputSystem& input, const ControlRef& ref) const {
    Vector2 value = input.Read(ref);
    // A stick bound to a 1D action reads as its distance from the centre, so its direction is lost
    // and the raw value is not negative.
    if (dimension == 1 && ref.dimension == 2)
        return {value.Magnitude(), 0};
    return value;
}

Vector2 InputAction::ReadBinding(const InputSystem& input, const Resolved& binding) const {
    if (binding.composite != Composite::None)
        return ReadComposite(input, binding);
    Vector2 best;
    // Starting below any possible actuation lets the first control win even at rest; on a tie the
    // earlier control stays.
    float bestActuation = -1;
    for (const BoundControl& control : binding.controls) {
        Vector2 value =
            InputProcessor::ApplyAll(binding.processors, ReadControl(input, control.ref), dimension);
        float actuation = Actuation(value);
        if (actuation > bestActuation) {
            best = value;
            bestActuation = actuation;
        }
    }
    return best;
}

Vector2 InputAction::ReadComposite(const InputSystem& input, const Resolved& binding) const {
    std::array<float, 6> roles{};
    for (const Part& part : binding.parts) {
        // A part without groups of its own takes those of its composite.
        if (!InMask(part.groups.empty() ? binding.groups : part.groups))
            continue;
        float strongest = 0;
        for (const ControlRef& ref : part.controls) {
            Vector2 raw = input.Read(ref);
            Vector2 value = InputProcessor::ApplyAll(
                part.processors, ref.dimension == 2 ? Vector2{raw.Magnitude(), 0} : raw, 1);
            strongest = std::max(strongest, std::abs(value.x));
        }
        // Several parts may share a role, such as two keys for up; the strongest one counts and
        // they do not add up.
        float& slot = roles[static_cast<size_t>(part.role)];
        slot = std::max(slot, strongest);
    }
    Vector2 value;
    if (binding.composite == Composite::Vector2D) {
        // Modes other than 2 turn each role into fully on or off at the press point.
        if (binding.mode != 2)
            for (float& role : roles)
                role = role >= pressPoint ? 1.0f : 0.0f;
        value = {roles[static_cast<size_t>(Role::Right)] - roles[static_cast<size_t>(Role::Left)],
                 roles[static_cast<size_t>(Role::Up)] - roles[static_cast<size_t>(Role::Down)]};
        // Up and right held together give (1, 1), which becomes about (0.71, 0.71), so diagonals
        // are no longer than straight directions.
        if (binding.mode == 0)
            value = value.Normalized();
    } else {
        float negative = roles[static_cast<size_t>(Role::Negative)];
        float positive = roles[static_cast<size_t>(Role::Positive)];
        float middle = (binding.minValue + binding.maxValue) / 2;
        if (negative > 0 && positive > 0) {
            if (binding.whichSideWins == 1)
                negative = 0;
            else if (binding.whichSideWins == 2)
                positive = 0;
            else
                negative = positive = 0;
        }
        // Each side scales from the middle to its own limit. With limits 0 and 10 the middle is 5,
        // so positive at 0.5 gives 7.5 and negative at 0.5 gives 2.5.
        float axis = positive > 0   ? middle + (binding.maxValue - middle) * positive
                     : negative > 0 ? middle + (binding.minValue - middle) * negative
                                    : middle;
        value = {axis, 0};
    }
    return InputProcessor::ApplyAll(binding.processors, value, binding.dimension);
}

void InputAction::Evaluate(InputSystem& input) {
    if (!isEnabled)
        return;
    int64_t frame = Time::frameCount();
    // Taken and cleared at once, so the initial check applies to a single evaluation after
    // enabling.
    bool initial = initialPending;
    initialPending = false;

    if (actionType == InputActionType::PassThrough) {
        bool changed = false;
        Vector2 latest;
        for (Resolved& binding : resolved) {
            if (binding.composite != Composite::None) {
                Vector2 value = ReadComposite(input, binding);
                if (value != binding.last || (initial && Actuation(value) > 0)) {
                    changed = true;
                    latest = value;
                }
                binding.last = value;
                continue;
            }
            bool included = InMask(binding.groups);
            for (BoundControl& control : binding.controls) {
                Vector2 value =
                    InputProcessor::ApplyAll(binding.processors, ReadControl(input, control.ref), dimension);
                if (included && (value != control.last || (initial && Actuation(value) > 0))) {
                    changed = true;
                    // When several controls change in one step, the last one in binding order
                    // supplies the value, and one event is queued.
                    latest = value;
                }
                // Kept up to date for masked-out controls too, so a later change of mask does not
                // report movement that happened before it.
                control.last = value;
            }
        }
        if (!changed)
            return;
        currentValue = InputProcessor::ApplyAll(processors, latest, dimension);
        bool wasPressed = pressed;
        pressed = Actuation(currentValue) >= pressPoint;
        if (pressed && !wasPressed)
            pressedFrame = frame;
        if (!pressed && wasPressed)
            releasedFrame = frame;
        currentPhase = InputActionPhase::Performed;
        performedFrame = frame;
        input.Queue(*this, InputActionPhase::Performed, currentValue);
        return;
    }

    // Value and button actions follow the strongest binding.
    Vector2 best;
    float bestActuation = -1;
    for (Resolved& binding : resolved) {
        // Composites pass here because `ReadComposite` tests the mask for each part.
        if (binding.composite == Composite::None && !InMask(binding.groups))
            continue;
        Vector2 value = ReadBinding(input, binding);
        float actuation = Actuation(value);
        if (actuation > bestActuation) {
            best = value;
            bestActuation = actuation;
        }
    }
    Vector2 value = InputProcessor::ApplyAll(processors, best, dimension);
    float actuation = Actuation(value);
    // Kept for the change test at the end, since `currentValue` is overwritten next.
    Vector2 previous = currentValue;
    currentValue = value;

    if (actionType == InputActionType::Button) {
        if (blockedUntilRelease) {
            if (actuation < releasePoint)
                blockedUntilRelease = false;
            return;
        }
        // The gap between the two points stops flicker: after a press at 0.5, a fall to 0.4 keeps
        // the button down and 0.37 releases it, while a rise back to 0.45 does not press it again.
        if (!pressed && actuation >= pressPoint) {
            pressed = true;
            pressedFrame = performedFrame = frame;
            currentPhase = InputActionPhase::Performed;
            input.Queue(*this, InputActionPhase::Started, value);
            input.Queue(*this, InputActionPhase::Performed, value);
        } else if (pressed && actuation < releasePoint) {
            pressed = false;
            releasedFrame = frame;
            currentPhase = InputActionPhase::Waiting;
            input.Queue(*this, InputActionPhase::Cancelled, value);
        }
        return;
    }

    bool wasPressed = pressed;
    // A value action uses the press point both ways, without the lower release point that buttons
    // have.
    pressed = actuation >= pressPoint;
    if (pressed && !wasPressed)
        pressedFrame = frame;
    if (!pressed && wasPressed)
        releasedFrame = frame;
    // The phase stays `Started` while the value keeps changing, and returns to `Waiting` only at
    // exactly zero.
    if (currentPhase == InputActionPhase::Waiting) {
        if (actuation > 0) {
            currentPhase = InputActionPhase::Started;
            performedFrame = frame;
            input.Queue(*this, InputActionPhase::Started, value);
            input.Queue(*this, InputActionPhase::Performed, value);
        }
    } else if (actuation == 0) {
        currentPhase = InputActionPhase::Waiting;
        input.Queue(*this, InputActionPhase::Cancelled, value);
    } else if (value != previous) {
        performedFrame = frame;
        input.Queue(*this, InputActionPhase::Performed, value);
    }
}

} // namespace Quellhorn::Engine
