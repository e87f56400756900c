#pragma once

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Prefetch.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace Quellhorn::Engine {

class Camera;
class RenderSystem;
class Renderer;
class Sprite;
class Transform;

// What the cull loop reads of each renderer, packed in the render system's array so that the
// loop walks contiguous memory: the transform, the sorting key, and for a plain sprite (simple
// mode, no dissolve, no overlay) everything needed to make its quad without reading the
// renderer. A renderer whose values change queues its record, and the queued records are
// refreshed once before the next build, however many times they changed.
struct RendererRecord {
    const Transform* place = nullptr;
    const Sprite* plainSprite = nullptr; // null: ask the renderer
    uint32_t sortKey = 0;                // layer << 24 | (order + 32768) << 8
    Pixel colour;
    bool flipX = false, flipY = false;
};

// Something the render system advances once a frame in the animation step (animators, particle
// systems, trails). It registers while live and reads the clocks it needs itself. It starts on a
// cache line and keeps little, so that the per-frame fields of a class that follow it (an
// animator's playback) can share that line.
class alignas(CacheLine) FrameAnimated {
public:
    virtual ~FrameAnimated() = default;
    // Advances by one frame; called in the order the animated things were registered.
    virtual void Animate() = 0;

protected:
    // Names what Animate writes besides the thing itself while registered (the first of at most
    // 64 bytes of a transform's or a renderer's values; null for none): the animation step keeps
    // them beside the thing in its list and asks the memory system for them a few things ahead.
    // Registering starts with none.
    void SetTouched(const void* first, const void* second);

private:
    friend class RenderSystem;
    int32_t animatedSlot = -1; // while registered

protected:
    // Whether the next Animate is likely to write the second thing named: the animation step
    // asks for it ahead only then. A hint that costs a miss when wrong, never a wrong result.
    bool touchesSecond = true;
};

// The drawing service of an engine. It keeps the live cameras, renderers and animated things,
// advances the animated ones in the frame's animation step and, for each camera in depth order,
// culls the renderers against the camera's view, sorts them by sorting layer, order and texture
// (equal keys keep the order they were enabled in) and builds per-texture batches into the
// frame's draw lists. The window backend draws the lists every frame; headless they are built
// only when a picture is asked for. Lists of renderers have holes where one left; holes are
// compacted once a frame when drawing (headless, once they are half the list), so joining and
// leaving cost O(1).
class RenderSystem : public EngineSystem {
public:
    void OnAnimate() override;
    void OnRender() override;

    // Culls, sorts and builds the draw lists of every live camera for the current state.
    const DrawFrame& BuildFrame();
    // The lists built last.
    const DrawFrame& frame() const { return drawFrame; }
    // Renderers drawn by the last build, over all cameras.
    size_t visibleCount() const { return visibleLast; }
    size_t rendererCount() const { return renderers.size() - rendererHoles; }

    // The live camera with the lowest depth (the first enabled among equals), or null.
    Camera* mainCamera() const;
    // True when `bounds` meets the view of some live camera.
    bool IsSeen(const Rect& bounds) const;

    // Raised at the end of every build with the frame, for what draws over every camera (the UI).
    Event<DrawFrame&> frameBuilt;

    // Joins and leaves, called by cameras, renderers and animated things as they go live or not.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    // Queues a live renderer's record to be refreshed before the next build.
    void QueueRecord(const Renderer& renderer);
    void AddAnimated(FrameAnimated& animated);
    void RemoveAnimated(FrameAnimated& animated);

private:
    struct SortItem {
        uint32_t key;
        uint32_t index;   // into renderers
        int32_t prepared; // into quads, or -1 to Build
    };
    void UpdateRecord(const Renderer& renderer);
    void RefreshRecords();
    void CompactRenderers();
    void SortItems();

    std::vector<Camera*> cameras;
    uint64_t cameraSequence = 0;
    std::vector<Renderer*> renderers;
    std::vector<RendererRecord> records; // in the same slots as renderers
    size_t rendererHoles = 0;
    std::vector<int32_t> queuedRecords; // slots; a slot left since is a hole and skipped
    // An animated thing with what it writes, so that the walk reads one packed list and finds
    // the addresses to ask for ahead without touching the things themselves.
    struct AnimatedEntry {
        FrameAnimated* thing; // null: a hole
        const void* touched[2];
        bool touchesSecond; // the thing's hint as its last Animate left it
    };
    friend class FrameAnimated;
    std::vector<AnimatedEntry> animated;
    size_t animatedHoles = 0;
    size_t firstAnimatedHole = SIZE_MAX; // the lowest hole's slot while there are holes
    int animating = 0;

    DrawFrame drawFrame;
    std::vector<SortItem> items, sortScratch;
    std::vector<PreparedQuad> quads;
    std::vector<Camera*> passOrder;
    size_t visibleLast = 0;
};

} // namespace Quellhorn::Engine
