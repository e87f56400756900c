/*
 * Owns the input devices, tracks which one of a kind is current, and delivers action events to
 * their handlers. OnPlatformEvents commits each device's pending state for the frame;
 * ProcessActions then evaluates the actions of the registered assets, which must come after the
 * commit to see this frame's input. Phase changes gather in a pending list through Queue and are
 * dispatched once evaluation is over. Handlers may change devices, actions and assets while they
 * run, so the removal and dispatch code is written to cope with that.
 */
#include "engine/input/InputSystem.h"

#include "engine/Time.h"
#include "engine/input/InputActionAsset.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

InputSystem::~InputSystem() {
    // Assets can outlive the system, so their back pointers are cleared to keep them from
    // dangling.
    for (InputActionAsset* asset : assets)
        asset->system = nullptr;
}

// The lists hold raw pointers, which stay valid because moving the unique_ptr does not move the
// device. The event comes last, so handlers find the device fully listed.
template <class T> T& InputSystem::Connect(std::unique_ptr<T> device) {
    T& added = *device;
    added.id = nextDeviceId++;
    deviceList.push_back(&added);
    byKind[static_cast<size_t>(added.kind())].push_back(&added);
    owned.push_back(std::move(device));
    if constexpr (std::is_same_v<T, Gamepad>)
        currentGamepad = &added;
    deviceAdded(added);
    return added;
}

Keyboard& InputSystem::AddKeyboard(std::string name) {
    return Connect(std::make_unique<Keyboard>(std::move(name)));
}
Mouse& InputSystem::AddMouse(std::string name) {
    return Connect(std::make_unique<Mouse>(std::move(name)));
}
Touchscreen& InputSystem::AddTouchscreen(std::string name) {
    return Connect(std::make_unique<Touchscreen>(std::move(name)));
}
Gamepad& InputSystem::AddGamepad(std::string name) {
    return Connect(std::make_unique<Gamepad>(std::move(name)));
}

void InputSystem::RemoveDevice(InputDevice& device) {
    auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& d) { return d.get() == &device; });
    // A removed-handler that removes the same device again must not raise the event twice.
    if (found == owned.end() || device.removing)
        return;
    device.removing = true;
    // Raised while the device is still alive and listed, so handlers can still read it.
    deviceRemoved(device);
    std::erase(deviceList, &device);
    // Current would otherwise hand out a pointer to a destroyed device.
    for (InputDevice*& used : lastUsed)
        if (used == &device)
            used = nullptr;
    std::vector<InputDevice*>& sameKind = byKind[static_cast<size_t>(device.kind())];
    std::erase(sameKind, &device);
    // Falls back to the most recently added gamepad that remains.
    if (currentGamepad == &device)
        currentGamepad = sameKind.empty() ? nullptr : static_cast<Gamepad*>(sameKind.back());
    // The event's handlers may have added or removed devices; find the entry again.
    owned.erase(std::find_if(owned.begin(), owned.end(), [&](const auto& d) { return d.get() == &device; }));
}

// The device that last had input wins; until there is one, the first added of that kind is used.
InputDevice* InputSystem::Current(DeviceKind kind) const {
    if (InputDevice* used = lastUsed[static_cast<size_t>(kind)])
        return used;
    const auto& list = byKind[static_cast<size_t>(kind)];
    return list.empty() ? nullptr : list.front();
}
Keyboard* InputSystem::keyboard() const {
    return static_cast<Keyboard*>(Current(DeviceKind::Keyboard));
}
Mouse* InputSystem::mouse() const {
    return static_cast<Mouse*>(Current(DeviceKind::Mouse));
}
Touchscreen* InputSystem::touchscreen() const {
    return static_cast<Touchscreen*>(Current(DeviceKind::Touchscreen));
}

Vector2 InputSystem::Read(const ControlRef& ref) const {
    Vector2 best;
    // Starting below zero lets even a reading of 0 be taken. Ties keep the earlier device, and
    // with x values of -0.8 and 0.5 the result is -0.8, sign included.
    float bestStrength = -1;
    for (const InputDevice* device : byKind[static_cast<size_t>(ref.kind)]) {
        Vector2 value = device->ReadControl(ref.control);
        float strength = ref.dimension == 1 ? std::abs(value.x) : value.SqrMagnitude();
        if (strength > bestStrength) {
            best = value;
            bestStrength = strength;
        }
    }
    return best;
}

void InputSystem::OnPlatformEvents() {
    // If two devices of one kind changed in the same frame, the later in the list becomes current.
    for (InputDevice* device : deviceList) {
        device->Commit();
        if (!device->wasUpdatedThisFrame())
            continue;
        if (device->kind() == DeviceKind::Gamepad)
            currentGamepad = static_cast<Gamepad*>(device);
        else
            lastUsed[static_cast<size_t>(device->kind())] = device;
    }
}

void InputSystem::Queue(InputAction& action, InputActionPhase phase, Vector2 value) {
    pending.push_back({&action, phase, value, {}});
}

// Entries are blanked, not erased, so the index of a dispatch loop in progress stays right.
void InputSystem::Drop(const InputAction& action) {
    for (Pending& entry : pending)
        if (entry.action == &action)
            entry.action = nullptr;
}

void InputSystem::Register(InputActionAsset& asset) {
    // Repeated registration must not list an asset twice, or its actions would be evaluated twice
    // a frame.
    if (std::find(assets.begin(), assets.end(), &asset) == assets.end())
        assets.push_back(&asset);
}

void InputSystem::Unregister(InputActionAsset& asset) {
    std::erase(assets, &asset);
    // Pending entries point at actions the asset owns, so none may be left behind.
    for (const auto& map : asset.maps())
        for (const auto& action : map->actions())
            Drop(*action);
}

void InputSystem::ProcessActions() {
    if (processedFrame == Time::frameCount())
        return;
    // Set before any handler runs, so a nested call in the same frame returns at once.
    processedFrame = Time::frameCount();
    pending.clear();
    for (InputActionAsset* asset : assets)
        for (const auto& map : asset->maps())
            for (const auto& action : map->actions())
                action->Evaluate(*this);
    // Every list is taken before any handler runs: one press reaches each action's handlers
    // exactly once, and never a handler that another action's handler subscribed just now.
    for (Pending& entry : pending)
        entry.handlers = entry.action->EventFor(entry.phase).TakeSnapshot();
    for (size_t i = 0; i < pending.size(); ++i) {
        // Works on a copy, since a handler may grow the list and move its entries.
        Pending entry = pending[i];
        if (!entry.action)
            continue;
        InputActionContext context{entry.action, entry.phase, entry.value, entry.action->valueDimension()};
        Event<const InputActionContext&>::InvokeSnapshot(entry.handlers, context);
        // A handler may have disabled or destroyed later entries' actions; Drop marked them.
        if (i < pending.size())
            pending[i].handlers.reset();
    }
    pending.clear();
}

} // namespace Quellhorn::Engine
