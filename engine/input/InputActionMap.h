#pragma once

#include "engine/input/InputAction.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class InputActionAsset;

// A named group of actions that are enabled and disabled together (the UI's, the play field's).
// Owned by its asset.
class InputActionMap {
public:
    // An empty map of `parent`; the asset reader fills it.
    InputActionMap(InputActionAsset& parent, std::string name) : owner(&parent), mapName(std::move(name)) {}
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    // The map's name and its asset.
    const std::string& name() const { return mapName; }
    InputActionAsset& asset() const { return *owner; }
    // The actions in document order.
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actionList; }
    // The action with that name (case does not matter), or null.
    InputAction* FindAction(std::string_view actionName) const;
    // Enables or disables every action of the map.
    void Enable();
    void Disable();
    // True when every action of the map is enabled.
    bool enabled() const;

private:
    friend class InputActionAsset;

    InputActionAsset* owner;
    std::string mapName;
    std::vector<std::unique_ptr<InputAction>> actionList;
};

} // namespace Quellhorn::Engine
