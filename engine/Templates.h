#pragma once

#include "engine/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

class GameObject;
class Transform;

// Fills a fresh object with its components, children and their design-time values.
using TemplateBuilder = std::function<void(GameObject& root)>;

// A named builder of object trees: what the game instantiates for enemies, projectiles, drops
// and windows. A `Template` is a cheap handle to a registered builder, held as a design-time
// reference; an empty one instantiates nothing.
class Template {
public:
    Template() = default;
    // The registered template `name`; empty (with a logged error) when there is none.
    static Template Named(const std::string& name);
    // Registers (or replaces) a template for the whole process.
    static void Register(const std::string& name, TemplateBuilder builder);
    static bool Exists(const std::string& name);

    const std::string& name() const;
    bool empty() const { return index < 0; }
    explicit operator bool() const { return !empty(); }

private:
    friend GameObject* Build(const Template&, Transform*, const Vector3*, const Quaternion*);
    explicit Template(int registered) : index(registered) {}
    int index = -1;
};

// Builds a template's tree at `position` and `rotation` (world values) under `parent` (null:
// a root of the active scene). The creation callbacks of an active result run inside the call.
// Returns null for an empty template.
GameObject* Instantiate(const Template& source, Vector3 position = {}, Quaternion rotation = {},
                        Transform* parent = nullptr);
// Builds a template's tree under `parent`, keeping the template's own local placement.
GameObject* InstantiateLocal(const Template& source, Transform* parent);
inline GameObject* Instantiate(const Template& source, Transform* parent) {
    return InstantiateLocal(source, parent);
}

} // namespace Quellhorn::Engine
