/*
 * Records where a moving object has been and draws the path as a strip that changes width and
 * colour with age. Animate drops expired points and adds new ones at the back, so `points` stays
 * ordered from oldest to newest; bounds and Build rely on that list and add the object's current
 * position while recording. OnEnable and OnDisable register and unregister the trail for
 * animation.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace Quellhorn::Engine {

void TrailRenderer::Animate() {
    float now = Time::time();
    // Expiry runs before the recording check, so a trail that stopped emitting still fades away.
    std::erase_if(points, [&](const Point& p) { return now - p.born >= lifetime; });
    if (!recording)
        return;
    Vector2 here = transform().position();
    // The empty test must come first, as back() needs a point.
    if (points.empty() || Vector2::Distance(points.back().position, here) >= spacing)
        points.push_back({here, now});
}

Rect TrailRenderer::bounds() const {
    if (points.empty())
        return {};
    Vector2 low = points.front().position, high = low;
    for (const Point& p : points) {
        low = {std::min(low.x, p.position.x), std::min(low.y, p.position.y)};
        high = {std::max(high.x, p.position.x), std::max(high.y, p.position.y)};
    }
    if (recording) {
        Vector2 head = transform().position();
        low = {std::min(low.x, head.x), std::min(low.y, head.y)};
        high = {std::max(high.x, head.x), std::max(high.y, head.y)};
    }
    // Widths are interpolated between the two ends, so half the larger one covers the strip.
    float half = std::max(widthFrom, widthTo) / 2;
    return Rect::MinMax(low - Vector2{half, half}, high + Vector2{half, half});
}

void TrailRenderer::Build(DrawBuilder& builder) const {
    // The strip runs from the oldest point to the object itself while emitting; the newest
    // points are kept when there are more than the strip holds.
    constexpr size_t inlinePoints = 128;
    // One slot stays free for the object's own position: of 200 points, the newest 127 are used
    // and 73 skipped.
    size_t count = std::min(points.size(), inlinePoints - 1);
    size_t skip = points.size() - count;
    Vector2 world[inlinePoints];
    float age[inlinePoints];
    float now = Time::time();
    for (size_t i = 0; i < count; ++i) {
        world[i] = points[skip + i].position;
        // A zero lifetime would divide by zero, so such points count as fully aged.
        age[i] = lifetime > 0 ? (now - points[skip + i].born) / lifetime : 1;
    }
    if (recording) {
        world[count] = transform().position();
        age[count] = 0;
        ++count;
    }
    BuildStrip(builder, count, world, [&](size_t i, float& width, Color& colour) {
        // Age can pass 1 when the lifetime was shortened after the last Animate.
        float t = Mathf::Clamp01(age[i]);
        width = Mathf::Lerp(widthFrom, widthTo, t);
        colour = Color::Lerp(colourFrom, colourTo, t);
    });
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Engine::Current().System<RenderSystem>().AddAnimated(*this);
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    Engine::Current().System<RenderSystem>().RemoveAnimated(*this);
}

} // namespace Quellhorn::Engine
