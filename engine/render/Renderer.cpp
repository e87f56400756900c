/*
 * Keeps the sorting-layer names and the state shared by all renderers: layer, order and membership
 * of the render system's list. Enabling caches the transform and joins the list; from then on
 * setters queue a record refresh, and disabling leaves the list and stops that queueing.
 */
#include "engine/render/Renderer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/RenderSystem.h"

#include <string>
#include <vector>

namespace Quellhorn::Engine {

namespace {
// Built on first call, so other static initialisers can use the list, which always has a name at
// index 0.
std::vector<std::string>& layerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
} // namespace

void SortingLayers::Set(std::initializer_list<std::string_view> names) {
    layerNames().assign(names.begin(), names.end());
    if (layerNames().empty())
        layerNames().push_back("Default");
}

int SortingLayers::IndexOf(std::string_view name) {
    const std::vector<std::string>& names = layerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

int SortingLayers::count() {
    return static_cast<int>(layerNames().size());
}

// The clamp keeps the layer within the top eight bits of the 32-bit sort key.
void Renderer::SetSortingLayer(int value) {
    layer = Mathf::Clamp(value, 0, 255);
    RecordChanged();
}

void Renderer::QueueRecord() const {
    renderSystem->QueueRecord(*this);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    int index = SortingLayers::IndexOf(name);
    if (index < 0) {
        Log::Error("There is no sorting layer named '{}'", name);
        return;
    }
    SetSortingLayer(index);
}

// Adding 32768 to this range gives 0 to 65535, which fits the key's sixteen order bits; order 5
// becomes 32773.
void Renderer::SetSortingOrder(int value) {
    order = Mathf::Clamp(value, -32768, 32767);
    RecordChanged();
}

bool Renderer::IsVisible() const {
    if (!isActiveAndEnabled() || !HasContent())
        return false;
    RenderSystem* system = Engine::Current().FindSystem<RenderSystem>();
    return system && system->IsSeen(bounds());
}

// Leaving `prepared` false makes the frame build call Build after sorting instead of appending
// `quad`.
bool Renderer::Cull(const Rect& view, const DrawBuilder&, PreparedQuad& quad, bool& prepared) const {
    prepared = false;
    quad.texture = sortTexture();
    return HasContent() && view.Overlaps(bounds());
}

void Renderer::OnEnable() {
    placeCache = &transform();
    renderSystem = &Engine::Current().System<RenderSystem>();
    renderSystem->AddRenderer(*this);
}

void Renderer::OnDisable() {
    if (renderSystem)
        renderSystem->RemoveRenderer(*this);
    renderSystem = nullptr;
}

} // namespace Quellhorn::Engine
