/*
 * Finds and switches a map's actions by walking its action list; no enabled flag is kept here, so
 * the map's state is worked out from its actions at each call.
 */
#include "engine/input/InputActionMap.h"

namespace Quellhorn::Engine {

InputAction* InputActionMap::FindAction(std::string_view actionName) const {
    for (const auto& action : actionList)
        if (SameName(action->name(), actionName))
            return action.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& action : actionList)
        action->Enable();
}

void InputActionMap::Disable() {
    for (const auto& action : actionList)
        action->Disable();
}

bool InputActionMap::enabled() const {
    for (const auto& action : actionList)
        if (!action->enabled())
            return false;
    // A map without actions counts as disabled.
    return !actionList.empty();
}

} // namespace Quellhorn::Engine
