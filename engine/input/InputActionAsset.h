#pragma once

#include "engine/input/InputActionMap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class InputSystem;

// A named set of devices a way of playing needs, with the binding group its bindings carry.
struct InputControlScheme {
    struct Device {
        // A layout path such as "<Keyboard>".
        std::string path;
        bool optional = false;
        // True when this device may stand in for the one before it.
        bool isOr = false;
    };
    std::string name, bindingGroup;
    std::vector<Device> devices;
};

// An input-action set read from a JSON document: maps of actions with their bindings, and the
// control schemes. Bindings are resolved to device controls once, when the document is read;
// a path that names no control of this engine is logged once, with its binding, and ignored.
// The asset joins the input step from its first enabling until it is destroyed.
class InputActionAsset {
public:
    // Reads a document; `source` names it in messages. A document that cannot be read is logged
    // and gives an asset without maps, never null.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json, std::string_view source);
    // Reads a document from a file, as `FromJson`.
    static std::unique_ptr<InputActionAsset> FromFile(const std::string& path);

    // An empty set named `name`; the readers fill it.
    explicit InputActionAsset(std::string name) : assetName(std::move(name)) {}
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // The document's name, or its source when it gives none.
    const std::string& name() const { return assetName; }
    // The document's version number, 0 when it gives none.
    int version() const { return documentVersion; }
    // Maps and control schemes in document order.
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return mapList; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes; }
    // The map with that name, or null.
    InputActionMap* FindMap(std::string_view mapName) const;
    // An action by "Map/Action", or by its name alone (the first map that has it); null if none.
    InputAction* FindAction(std::string_view path) const;
    // The scheme with that name, or null.
    const InputControlScheme* FindControlScheme(std::string_view schemeName) const;

    // Enables or disables every map.
    void Enable();
    void Disable();

    // Only bindings whose groups include `group` are read; empty reads every binding.
    void SetBindingMask(std::string group) { mask = std::move(group); }
    const std::string& bindingMask() const { return mask; }

private:
    friend class InputAction;
    friend class InputSystem;
    // Makes sure the engine's input step reads this asset.
    void Register();

    std::string assetName;
    int documentVersion = 0;
    std::vector<std::unique_ptr<InputActionMap>> mapList;
    std::vector<InputControlScheme> schemes;
    std::string mask;
    InputSystem* system = nullptr;
};

} // namespace Quellhorn::Engine
