#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <array>

namespace Quellhorn::Engine {

void RenderSystem::AddCamera(Camera& camera) {
    camera.enableSequence = ++cameraSequence;
    cameras.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) {
    std::erase(cameras, &camera);
}

Camera* RenderSystem::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras)
        if (!best || camera->depth() < best->depth() ||
            (camera->depth() == best->depth() && camera->enableSequence < best->enableSequence))
            best = camera;
    return best;
}

bool RenderSystem::IsSeen(const Rect& bounds) const {
    for (const Camera* camera : cameras)
        if (camera->ViewRect().Overlaps(bounds))
            return true;
    return false;
}

void RenderSystem::AddRenderer(Renderer& renderer) {
    renderer.slot = static_cast<int32_t>(renderers.size());
    renderers.push_back(&renderer);
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
    if (renderer.slot < 0)
        return;
    renderers[static_cast<size_t>(renderer.slot)] = nullptr;
    renderer.slot = -1;
    ++rendererHoles;
}

void RenderSystem::CompactRenderers() {
    if (rendererHoles == 0)
        return;
    size_t kept = 0;
    for (Renderer* renderer : renderers)
        if (renderer) {
            renderer->slot = static_cast<int32_t>(kept);
            renderers[kept++] = renderer;
        }
    renderers.resize(kept);
    rendererHoles = 0;
}

void RenderSystem::AddAnimated(FrameAnimated& thing) {
    thing.animatedSlot = static_cast<int32_t>(animated.size());
    animated.push_back(&thing);
}

void RenderSystem::RemoveAnimated(FrameAnimated& thing) {
    if (thing.animatedSlot < 0)
        return;
    animated[static_cast<size_t>(thing.animatedSlot)] = nullptr;
    thing.animatedSlot = -1;
    ++animatedHoles;
}

void RenderSystem::OnAnimate() {
    if (animatedHoles > 0 && animating == 0) {
        size_t kept = 0;
        for (FrameAnimated* thing : animated)
            if (thing) {
                thing->animatedSlot = static_cast<int32_t>(kept);
                animated[kept++] = thing;
            }
        animated.resize(kept);
        animatedHoles = 0;
    }
    // Things that join during the walk (an animation event enabling an object) wait a frame;
    // ones that leave leave a hole that is skipped.
    ++animating;
    size_t count = animated.size();
    for (size_t i = 0; i < count; ++i)
        if (FrameAnimated* thing = animated[i])
            thing->Animate();
    --animating;
}

void RenderSystem::OnRender() {
    if (!Engine::Current().backend().IsHeadless())
        BuildFrame();
}

// A stable least-significant-byte radix sort of the 32-bit keys: four counting passes, each
// skipped when every key has the same byte there (the common case for layer and order).
void RenderSystem::SortItems() {
    size_t n = items.size();
    sortScratch.resize(n);
    for (int shift = 0; shift < 32; shift += 8) {
        std::array<uint32_t, 256> counts{};
        for (const SortItem& item : items)
            ++counts[(item.key >> shift) & 0xff];
        if (counts[(items[0].key >> shift) & 0xff] == n)
            continue;
        uint32_t sum = 0;
        for (uint32_t& c : counts) {
            uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (const SortItem& item : items)
            sortScratch[counts[(item.key >> shift) & 0xff]++] = item;
        items.swap(sortScratch);
    }
}

const DrawFrame& RenderSystem::BuildFrame() {
    CompactRenderers();
    drawFrame.Clear();
    drawFrame.width = Screen::width();
    drawFrame.height = Screen::height();
    visibleLast = 0;
    passOrder.assign(cameras.begin(), cameras.end());
    std::stable_sort(passOrder.begin(), passOrder.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    DrawBuilder builder(drawFrame);
    for (Camera* camera : passOrder) {
        Rect view = camera->ViewRect();
        builder.BeginPass(*camera);
        items.clear();
        quads.clear();
        PreparedQuad quad;
        size_t count = renderers.size();
        for (size_t i = 0; i < count; ++i) {
            // The renderers live apart on the heap: ask for the ones a little ahead early.
            if (i + 32 < count) {
                const char* ahead = reinterpret_cast<const char*>(renderers[i + 32]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (i + 16 < count)
                renderers[i + 16]->PrefetchPlace();
            const Renderer& renderer = *renderers[i];
            bool prepared = false;
            if (!renderer.Cull(view, builder, quad, prepared))
                continue;
            uint32_t key = static_cast<uint32_t>(renderer.layer) << 24 |
                           static_cast<uint32_t>(renderer.order + 32768) << 8 |
                           (static_cast<uint32_t>(quad.texture + 1) & 0xffu);
            int32_t slot = -1;
            if (prepared) {
                slot = static_cast<int32_t>(quads.size());
                quads.push_back(quad);
            }
            items.push_back({key, static_cast<uint32_t>(i), slot});
        }
        if (items.empty())
            continue;
        SortItems();
        for (const SortItem& item : items)
            if (item.prepared >= 0)
                builder.Append(quads[static_cast<size_t>(item.prepared)]);
            else
                renderers[item.index]->Build(builder);
        visibleLast += items.size();
    }
    frameBuilt(drawFrame);
    return drawFrame;
}

} // namespace Quellhorn::Engine
