#include "engine/render/RenderSystem.h"

#include "engine/Prefetch.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Quellhorn::Engine {

namespace {
// How many renderers ahead the cull loop asks for memory: enough to cover a miss to main memory.
constexpr size_t prefetchDistance = 24;
// How many animated things ahead the animation step asks for the things and what they write.
constexpr size_t animatedPrefetchDistance = 16;
// How much of an animated thing a frame reads, from its FrameAnimated part on (an animator's
// playback fields share its line).
constexpr size_t animatedHotBytes = CacheLine;
} // namespace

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
    records.emplace_back();
    UpdateRecord(renderer);
}

void RenderSystem::QueueRecord(const Renderer& renderer) {
    if (renderer.slot < 0 || renderer.recordQueued)
        return;
    renderer.recordQueued = true;
    queuedRecords.push_back(renderer.slot);
}

void RenderSystem::RefreshRecords() {
    for (int32_t slot : queuedRecords)
        if (const Renderer* renderer = renderers[static_cast<size_t>(slot)])
            UpdateRecord(*renderer);
    queuedRecords.clear();
}

void RenderSystem::UpdateRecord(const Renderer& renderer) {
    renderer.recordQueued = false;
    RendererRecord record;
    record.place = renderer.placeCache;
    record.sortKey =
        static_cast<uint32_t>(renderer.layer) << 24 | static_cast<uint32_t>(renderer.order + 32768) << 8;
    renderer.FillRecord(record);
    records[static_cast<size_t>(renderer.slot)] = record;
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
    if (renderer.slot < 0)
        return;
    renderers[static_cast<size_t>(renderer.slot)] = nullptr;
    renderer.slot = -1;
    ++rendererHoles;
}

// Queued records are refreshed first: they are queued by slot.
void RenderSystem::CompactRenderers() {
    RefreshRecords();
    if (rendererHoles == 0)
        return;
    size_t kept = 0;
    for (Renderer* renderer : renderers)
        if (renderer) {
            records[kept] = records[static_cast<size_t>(renderer->slot)];
            renderer->slot = static_cast<int32_t>(kept);
            renderers[kept++] = renderer;
        }
    renderers.resize(kept);
    records.resize(kept);
    rendererHoles = 0;
}

void FrameAnimated::SetTouched(const void* first, const void* second) {
    if (animatedSlot < 0)
        return;
    RenderSystem::AnimatedEntry& entry =
        Engine::Current().System<RenderSystem>().animated[static_cast<size_t>(animatedSlot)];
    entry.touched[0] = first;
    entry.touched[1] = second;
}

void RenderSystem::AddAnimated(FrameAnimated& thing) {
    thing.animatedSlot = static_cast<int32_t>(animated.size());
    animated.push_back({&thing, {nullptr, nullptr}, true});
}

void RenderSystem::RemoveAnimated(FrameAnimated& thing) {
    if (thing.animatedSlot < 0)
        return;
    size_t slot = static_cast<size_t>(thing.animatedSlot);
    animated[slot] = {};
    thing.animatedSlot = -1;
    ++animatedHoles;
    firstAnimatedHole = std::min(firstAnimatedHole, slot);
}

void RenderSystem::OnAnimate() {
    // Closing the holes writes the new slot into every thing after the first hole, a miss each;
    // a hole costs the walk only a skipped entry, so they are closed once they are a quarter of
    // the list rather than every frame something left.
    if (animatedHoles * 4 > animated.size() && animating == 0) {
        size_t kept = firstAnimatedHole;
        for (size_t i = firstAnimatedHole; i < animated.size(); ++i)
            if (const AnimatedEntry& entry = animated[i]; entry.thing) {
                entry.thing->animatedSlot = static_cast<int32_t>(kept);
                animated[kept++] = entry;
            }
        animated.resize(kept);
        animatedHoles = 0;
        firstAnimatedHole = SIZE_MAX;
    }
    // Things that join during the walk (an animation event enabling an object) wait a frame;
    // ones that leave leave a hole that is skipped.
    ++animating;
    size_t count = animated.size();
    for (size_t i = 0; i < count; ++i) {
        // The things and what they write are scattered over the heap; a walk that waits for
        // each in turn spends most of its time waiting.
        if (i + animatedPrefetchDistance < count) {
            const AnimatedEntry& ahead = animated[i + animatedPrefetchDistance];
            PrefetchSpan(ahead.thing, animatedHotBytes);
            PrefetchSpan(ahead.touched[0], CacheLine);
            if (ahead.touchesSecond)
                PrefetchSpan(ahead.touched[1], CacheLine);
        }
        if (FrameAnimated* thing = animated[i].thing) {
            thing->Animate();
            // The thing's line is at hand now; its slot may have gone if it left in the call.
            if (AnimatedEntry& entry = animated[i]; entry.thing == thing)
                entry.touchesSecond = thing->touchesSecond;
        }
    }
    --animating;
}

void RenderSystem::OnRender() {
    if (!Engine::Current().backend().IsHeadless())
        BuildFrame();
    else if (rendererHoles > renderers.size() / 2)
        CompactRenderers(); // nothing is drawn, yet the lists must not grow with every enable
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
    // An insertion sort: stable, and unlike std::stable_sort it never allocates; there are few
    // cameras.
    for (size_t i = 1; i < passOrder.size(); ++i)
        for (size_t j = i; j > 0 && passOrder[j]->depth() < passOrder[j - 1]->depth(); --j)
            std::swap(passOrder[j], passOrder[j - 1]);
    DrawBuilder builder(drawFrame);
    for (Camera* camera : passOrder) {
        Rect view = camera->ViewRect();
        builder.BeginPass(*camera);
        items.clear();
        quads.clear();
        PreparedQuad quad;
        size_t count = renderers.size();
        for (size_t i = 0; i < count; ++i) {
            // Transforms (and renderers that are not plain sprites) live apart on the heap: the
            // packed records let the memory system be asked for them well ahead.
            if (i + prefetchDistance < count) {
                const RendererRecord& ahead = records[i + prefetchDistance];
                if (ahead.place) {
                    PrefetchLines(ahead.place->movedValues());
                    PrefetchLines(ahead.place->worldValues());
                }
                if (!ahead.plainSprite)
                    PrefetchLines(renderers[i + prefetchDistance], 3);
            }
            const RendererRecord& record = records[i];
            bool prepared = false;
            bool seen = record.plainSprite ? SpriteRenderer::CullPlain(record, view, builder, quad)
                                           : renderers[i]->Cull(view, builder, quad, prepared);
            if (!seen)
                continue;
            prepared = prepared || record.plainSprite;
            uint32_t key = record.sortKey | (static_cast<uint32_t>(quad.texture + 1) & 0xffu);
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
        // Sorting scatters the reads of the prepared quads; ask for them a few items ahead.
        size_t sorted = items.size();
        for (size_t k = 0; k < sorted; ++k) {
            if (k + prefetchDistance < sorted && items[k + prefetchDistance].prepared >= 0)
                PrefetchLines(&quads[static_cast<size_t>(items[k + prefetchDistance].prepared)], 2);
            const SortItem& item = items[k];
            if (item.prepared >= 0)
                builder.Append(quads[static_cast<size_t>(item.prepared)]);
            else
                renderers[item.index]->Build(builder);
        }
        visibleLast += items.size();
    }
    frameBuilt(drawFrame);
    return drawFrame;
}

} // namespace Quellhorn::Engine
