/*
 * Loads input actions from a JSON document and looks them up by name. `FromFile` reads the text
 * and hands it to `FromJson`, which creates each map's actions first, then attaches the bindings
 * to them, resolving paths to device controls and parts to their composite, and finally settles
 * the size of each action's value. Entries that are not objects are skipped, bad bindings are left
 * out, and the caller gets an asset even when nothing could be read. The asset joins the input
 * system later, through `Register`, when an action is enabled.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/Log.h"
#include "engine/input/InputSystem.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Quellhorn::Engine {

namespace {

using Json = nlohmann::json;

// A missing key and a value of another type both read as empty, so a malformed document does not
// make the reader throw here.
std::string Text(const Json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only a JSON true counts; the number 1 or the string "true" reads as false.
bool Flag(const Json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// Returns a reference in both cases: into `object`, which must outlive its use, or to a static
// empty array that a caller can loop over.
const Json& List(const Json& object, const char* key) {
    static const Json empty = Json::array();
    auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : empty;
}

InputActionType TypeFromName(const std::string& name) {
    if (SameName(name, "Button"))
        return InputActionType::Button;
    if (SameName(name, "PassThrough"))
        return InputActionType::PassThrough;
    // A missing or unknown type becomes a value action.
    return InputActionType::Value;
}

// Types with more than two components are still held as 2D, and a name not listed here counts as
// 1D.
int DimensionOf(const std::string& controlType) {
    for (const char* twoD : {"Vector2", "Stick", "Dpad", "Vector3", "Quaternion", "Touch"})
        if (SameName(controlType, twoD))
            return 2;
    return 1;
}

// A composite's name and its parameters: "2DVector(mode=2)".
struct CompositeForm {
    std::string name;
    std::vector<std::pair<std::string, float>> parameters;
};

// Splits "1DAxis(minValue=0,whichSideWins=1)" into the name "1DAxis" and the pairs minValue 0 and
// whichSideWins 1. Without an opening bracket the whole text is the name, and without a closing
// one the parameters run to the end.
CompositeForm ParseComposite(std::string_view path) {
    CompositeForm form;
    size_t open = path.find('(');
    form.name = std::string(path.substr(0, open));
    if (open == std::string_view::npos)
        return form;
    std::string_view rest = path.substr(open + 1);
    if (size_t close = rest.rfind(')'); close != std::string_view::npos)
        rest = rest.substr(0, close);
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string value(entry.substr(equals + 1));
        char* end = nullptr;
        float number = std::strtof(value.c_str(), &end);
        // strtof leaves `end` at the start when it finds no number, so an entry like "mode=x" is
        // dropped and the default stands.
        if (end != value.c_str())
            form.parameters.emplace_back(std::string(entry.substr(0, equals)), number);
    }
    return form;
}

} // namespace

InputActionAsset::~InputActionAsset() {
    if (system)
        system->Unregister(*this);
}

// Runs each time an action goes from disabled to enabled, and the first test makes repeats
// harmless. While no engine exists `system` stays null, so a later enabling tries again.
void InputActionAsset::Register() {
    if (system || !Engine::Exists())
        return;
    system = &InputSystem::Current();
    system->Register(*this);
}

// The first match in document order wins. The asset keeps ownership of the map, so the pointer
// must not outlive it.
InputActionMap* InputActionAsset::FindMap(std::string_view mapName) const {
    for (const auto& map : mapList)
        if (SameName(map->name(), mapName))
            return map.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) const {
    // "Menu/Back" is looked up in the map Menu alone, with no search elsewhere if that fails; a
    // bare "Back" goes through the maps in order and takes the first match.
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* map = FindMap(path.substr(0, slash));
        return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& map : mapList)
        if (InputAction* action = map->FindAction(path))
            return action;
    return nullptr;
}

const InputControlScheme* InputActionAsset::FindControlScheme(std::string_view schemeName) const {
    for (const InputControlScheme& scheme : schemes)
        if (SameName(scheme.name, schemeName))
            return &scheme;
    return nullptr;
}

void InputActionAsset::Enable() {
    for (const auto& map : mapList)
        map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : mapList)
        map->Disable();
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Input actions {}: the file cannot be opened", path);
        // An empty asset named after the path, not null, so a caller cannot detect the failure by
        // testing the pointer.
        return std::make_unique<InputActionAsset>(path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromJson(text.str(), path);
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json, std::string_view source) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value that
    // the next test catches.
    Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Error("Input actions {}: not a JSON object; no actions were read", source);
        return std::make_unique<InputActionAsset>(std::string(source));
    }
    std::string assetName = Text(document, "name");
    auto asset = std::make_unique<InputActionAsset>(assetName.empty() ? std::string(source) : assetName);
    if (auto version = document.find("version"); version != document.end() && version->is_number_integer())
        asset->documentVersion = version->get<int>();

    auto warn = [&](const std::string& map, const std::string& action, const std::string& what) {
        Log::Warning("Input actions {}: {} in binding of {}/{}; ignored", source, what, map, action);
    };

    for (const Json& mapJson : List(document, "maps")) {
        if (!mapJson.is_object())
            continue;
        // Actions point back to their map, so the map lives on the heap and keeps its address when
        // it is moved into the list below.
        auto map = std::make_unique<InputActionMap>(*asset, Text(mapJson, "name"));
        for (const Json& actionJson : List(mapJson, "actions")) {
            if (!actionJson.is_object())
                continue;
            auto action = std::make_unique<InputAction>(*map, Text(actionJson, "name"),
                                                        TypeFromName(Text(actionJson, "type")));
            action->controlType = Text(actionJson, "expectedControlType");
            action->checkInitialState = Flag(actionJson, "initialStateCheck");
            std::vector<std::string> unknown;
            action->processors = InputProcessor::ParseList(Text(actionJson, "processors"), unknown);
            for (const std::string& name : unknown)
                Log::Warning("Input actions {}: unknown processor \"{}\" on {}/{}; ignored", source, name,
                             map->name(), action->name());
            if (std::string interactions = Text(actionJson, "interactions"); !interactions.empty())
                Log::Warning(
                    "Input actions {}: interactions \"{}\" on {}/{} are not supported and were left out",
                    source, interactions, map->name(), action->name());
            // The list holds owning pointers, so the raw action pointers used for the bindings
            // below stay valid as it grows.
            map->actionList.push_back(std::move(action));
        }

        // Bindings name their action; composite parts follow their composite.
        InputAction* compositeOwner = nullptr;
        // The position of the open composite in its owner's `resolved` list, or -1 when no
        // composite is open.
        int compositeIndex = -1;
        for (const Json& bindingJson : List(mapJson, "bindings")) {
            if (!bindingJson.is_object())
                continue;
            InputBinding binding{Text(bindingJson, "name"),        Text(bindingJson, "path"),
                                 Text(bindingJson, "processors"),  Text(bindingJson, "interactions"),
                                 Text(bindingJson, "groups"),      Text(bindingJson, "action"),
                                 Flag(bindingJson, "isComposite"), Flag(bindingJson, "isPartOfComposite")};
            std::string actionName = binding.action;
            // The map name in "Menu/Back" is dropped, because a binding is matched against the
            // actions of the map it stands in.
            if (size_t slash = actionName.find('/'); slash != std::string::npos)
                actionName = actionName.substr(slash + 1);
            // A part goes to the open composite's action whatever its own action name says.
            InputAction* action = binding.isPartOfComposite ? compositeOwner : map->FindAction(actionName);
            if (!binding.isPartOfComposite) {
                // Any binding that is not a part closes the open composite. A part that follows an
                // ordinary binding or an unknown composite therefore has no owner and is skipped
                // without a message.
                compositeOwner = nullptr;
                compositeIndex = -1;
            }
            if (!action) {
                if (!binding.isPartOfComposite)
                    Log::Warning("Input actions {}: binding \"{}\" names no action \"{}\" of map {}; ignored",
                                 source, binding.path, binding.action, map->name());
                continue;
            }
            // Recorded before the path is resolved, so `bindings()` also lists bindings that turn
            // out to lead nowhere.
            action->documentBindings.push_back(binding);
            if (!binding.interactions.empty())
                warn(map->name(), action->name(),
                     "interactions \"" + binding.interactions + "\" are not supported and were left out");
            std::vector<std::string> unknown;
            std::vector<InputProcessor> processors = InputProcessor::ParseList(binding.processors, unknown);
            for (const std::string& name : unknown)
                warn(map->name(), action->name(), "unknown processor \"" + name + "\"");

            if (binding.isComposite) {
                CompositeForm form = ParseComposite(binding.path);
                InputAction::Resolved resolved;
                if (SameName(form.name, "2DVector") || SameName(form.name, "Dpad")) {
                    resolved.composite = InputAction::Composite::Vector2D;
                    resolved.dimension = 2;
                } else if (SameName(form.name, "1DAxis") || SameName(form.name, "Axis")) {
                    resolved.composite = InputAction::Composite::Axis1D;
                } else {
                    warn(map->name(), action->name(), "unknown composite \"" + binding.path + "\"");
                    continue;
                }
                for (const auto& [key, value] : form.parameters) {
                    // Fractions are cut off, so 1.9 becomes mode 1. Keys not named here are passed
                    // over without a warning.
                    if (SameName(key, "mode"))
                        resolved.mode = static_cast<int>(value);
                    else if (SameName(key, "minValue"))
                        resolved.minValue = value;
                    else if (SameName(key, "maxValue"))
                        resolved.maxValue = value;
                    else if (SameName(key, "whichSideWins"))
                        resolved.whichSideWins = static_cast<int>(value);
                }
                resolved.processors = std::move(processors);
                resolved.groups = binding.groups;
                compositeOwner = action;
                // Taken before the push, so the size is the index the new entry gets: with two
                // entries already there, the composite is number 2.
                compositeIndex = static_cast<int>(action->resolved.size());
                action->resolved.push_back(std::move(resolved));
                continue;
            }

            std::vector<ControlRef> controls;
            if (!ResolveControlPath(binding.path, controls)) {
                // A wrong control on a known layout is probably a typing mistake and gets a
                // warning; a layout this engine lacks is expected and goes to the debug log.
                if (IsKnownLayout(binding.path))
                    warn(map->name(), action->name(), "unknown control path \"" + binding.path + "\"");
                else
                    Log::Debug("Input actions {}: {}/{} is bound to \"{}\", a device this engine does not "
                               "have; that binding is left out",
                               source, map->name(), action->name(), binding.path);
                continue;
            }
            if (binding.isPartOfComposite) {
                if (compositeIndex < 0)
                    continue;
                InputAction::Resolved& composite = action->resolved[static_cast<size_t>(compositeIndex)];
                using Role = InputAction::Role;
                constexpr std::pair<const char*, Role> roles[] = {
                    {"up", Role::Up},       {"down", Role::Down},         {"left", Role::Left},
                    {"right", Role::Right}, {"negative", Role::Negative}, {"positive", Role::Positive}};
                bool known = false;
                InputAction::Part part;
                for (const auto& [roleName, role] : roles)
                    if (SameName(binding.name, roleName)) {
                        part.role = role;
                        known = true;
                    }
                // Relies on the order of `Role`: up to right come first, then negative and
                // positive. A part named "up" inside a 1D axis is therefore refused.
                bool fits = known && (composite.composite == InputAction::Composite::Vector2D
                                          ? part.role <= Role::Right
                                          : part.role >= Role::Negative);
                if (!fits) {
                    warn(map->name(), action->name(), "unknown composite part \"" + binding.name + "\"");
                    continue;
                }
                part.controls = std::move(controls);
                part.processors = std::move(processors);
                part.groups = binding.groups;
                composite.parts.push_back(std::move(part));
                continue;
            }
            InputAction::Resolved resolved;
            // Resolving succeeded, so there is at least one control; the first one speaks for the
            // whole binding.
            resolved.dimension = controls.front().dimension;
            for (const ControlRef& ref : controls)
                resolved.controls.push_back({ref, {}});
            resolved.processors = std::move(processors);
            resolved.groups = binding.groups;
            action->resolved.push_back(std::move(resolved));
        }

        // The size of each action's value: as the document says, else from its first binding.
        for (const auto& action : map->actionList) {
            // Done after the bindings because it may depend on them. A value action without a
            // stated type whose first resolved binding is a 2D vector composite gets size 2, while
            // a button without one gets 1 even when bound to a stick.
            if (!action->controlType.empty())
                action->dimension = DimensionOf(action->controlType);
            else if (action->actionType == InputActionType::Button || action->resolved.empty())
                action->dimension = 1;
            else
                action->dimension = action->resolved.front().dimension;
        }
        asset->mapList.push_back(std::move(map));
    }

    for (const Json& schemeJson : List(document, "controlSchemes")) {
        if (!schemeJson.is_object())
            continue;
        InputControlScheme scheme{Text(schemeJson, "name"), Text(schemeJson, "bindingGroup"), {}};
        // Listed in document order; an entry that is not an object is skipped, and a missing flag
        // reads as false.
        for (const Json& deviceJson : List(schemeJson, "devices"))
            if (deviceJson.is_object())
                scheme.devices.push_back({Text(deviceJson, "devicePath"), Flag(deviceJson, "isOptional"),
                                          Flag(deviceJson, "isOR")});
        asset->schemes.push_back(std::move(scheme));
    }
    // Its actions are still disabled, so nothing is reported until the caller enables them.
    return asset;
}

} // namespace Quellhorn::Engine
