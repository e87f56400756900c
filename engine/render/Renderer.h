#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <string_view>

namespace Quellhorn::Engine {

class DrawBuilder;
class RenderSystem;
class Transform;
struct PreparedQuad;
struct RendererRecord;

// The base of everything that draws in the world (sprites, particles, trails, lines, text). It
// owns the place in the drawing order: a sorting layer, drawn in the layers' order, and an order
// within the layer, lower first. While live it is on the render system's list, which culls it
// against the cameras by its bounds and asks it for its triangles. Classes that override
// OnEnable or OnDisable call the Renderer versions.
class Renderer : public Component {
public:
    // The sorting layer's index in the layer list (see SortingLayers); 0 is "Default".
    int sortingLayer() const { return layer; }
    void SetSortingLayer(int value);
    // Sets the sorting layer by name; an unknown name logs an error and keeps the layer.
    void SetSortingLayerName(std::string_view name);
    // The order within the layer, from -32768 to 32767 (values beyond are clamped).
    int sortingOrder() const { return order; }
    void SetSortingOrder(int value);

    // The world rectangle that contains everything drawn; empty with no content.
    virtual Rect bounds() const = 0;
    // True when there is something to draw (a sprite, a particle, two points).
    virtual bool HasContent() const = 0;
    // True when the renderer is live, has content and its bounds meet the view of a live camera.
    // A geometric test on the current state: the same answer headless and with a window.
    bool IsVisible() const;
    // Writes the renderer's triangles for the current camera.
    virtual void Build(DrawBuilder& builder) const = 0;
    // The culling step for one camera: false when nothing is drawn in `view`. It sets
    // `quad.texture` to the sort texture; a renderer that draws a single textured quad may also
    // fill the corners and set `prepared`; the others are asked to Build after sorting.
    virtual bool Cull(const Rect& view, const DrawBuilder& builder, PreparedQuad& quad, bool& prepared) const;
    // The texture most of the renderer draws with; among equal layers and orders renderers are
    // grouped by it so that they batch.
    virtual int sortTexture() const { return -1; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The object's transform, kept from OnEnable on so the hot loops skip a call to find it.
    const Transform& place() const { return *placeCache; }
    // Fills the fields of the render system's record that the class knows beyond the base's.
    virtual void FillRecord(RendererRecord&) const {}
    // Tells the render system that a value in the record changed; classes call it from their
    // setters when the value really changed.
    void RecordChanged() const {
        if (renderSystem && !recordQueued)
            QueueRecord();
    }

private:
    friend class RenderSystem;
    void QueueRecord() const;
    RenderSystem* renderSystem = nullptr; // while live
    const Transform* placeCache = nullptr;
    int layer = 0;
    int order = 0;
    int32_t slot = -1;
    mutable bool recordQueued = false;
};

// The named sorting layers, in drawing order. The list starts as {"Default"}; the game sets its
// own once at start-up.
class SortingLayers {
public:
    static void Set(std::initializer_list<std::string_view> names);
    // The index of `name`, or -1.
    static int IndexOf(std::string_view name);
    static int count();
};

} // namespace Quellhorn::Engine
