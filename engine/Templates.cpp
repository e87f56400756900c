#include "engine/Templates.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <memory>
#include <unordered_map>

namespace Quellhorn::Engine {

namespace {
// The builder is shared so that a build can hold it without copying what it captured: a builder may
// register further templates, which moves the registry, or replace its own.
struct Registered {
    std::string name;
    std::shared_ptr<const TemplateBuilder> builder;
};
std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}
std::unordered_map<std::string, int>& Index() {
    static std::unordered_map<std::string, int> index;
    return index;
}
} // namespace

void Template::Register(const std::string& name, TemplateBuilder builder) {
    auto found = Index().find(name);
    if (found != Index().end()) {
        Registry()[static_cast<size_t>(found->second)].builder =
            std::make_shared<const TemplateBuilder>(std::move(builder));
        return;
    }
    Index().emplace(name, static_cast<int>(Registry().size()));
    Registry().push_back({name, std::make_shared<const TemplateBuilder>(std::move(builder))});
}

bool Template::Exists(const std::string& name) {
    return Index().contains(name);
}

Template Template::Named(const std::string& name) {
    auto found = Index().find(name);
    if (found == Index().end()) {
        Log::Error("There is no template named '{}'", name);
        return {};
    }
    return Template(found->second);
}

const std::string& Template::name() const {
    static const std::string none;
    return empty() ? none : Registry()[static_cast<size_t>(index)].name;
}

// The tree is held while its builder runs, so that no callback sees a half-built object; the
// creation pass of the finished tree then runs in execution order.
GameObject* Build(const Template& source, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    if (source.empty())
        return nullptr;
    Engine& engine = Engine::Current();
    Scene& scene = parent ? parent->gameObject().scene() : engine.SceneForNewObjects();
    GameObject& root = scene.CreateObject(source.name());
    if (parent)
        root.transform().SetParent(parent, false);
    root.held = true;
    root.activeTree = false;
    std::shared_ptr<const TemplateBuilder> builder = Registry()[static_cast<size_t>(source.index)].builder;
    (*builder)(root);
    if (position)
        root.transform().SetPosition(*position);
    if (rotation)
        root.transform().SetRotation(*rotation);
    root.held = false;
    root.ApplyHierarchyChange();
    return &root;
}

GameObject* Instantiate(const Template& source, Vector3 position, Quaternion rotation, Transform* parent) {
    return Build(source, parent, &position, &rotation);
}

GameObject* InstantiateLocal(const Template& source, Transform* parent) {
    return Build(source, parent, nullptr, nullptr);
}

} // namespace Quellhorn::Engine
