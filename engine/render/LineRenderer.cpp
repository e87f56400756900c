/*
 * Measures a line and feeds its points to BuildStrip, which writes the triangles. Both bounds and
 * Build read points through WorldPoint, so they agree on the space the points are in. Build relies
 * on HasContent being true, since it needs at least two points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace Quellhorn::Engine {

void LineRenderer::SetPosition(int index, Vector3 value) {
    // An index outside the list is ignored; the list does not grow.
    if (index >= 0 && static_cast<size_t>(index) < points.size())
        points[static_cast<size_t>(index)] = value;
}

Vector2 LineRenderer::WorldPoint(size_t index) const {
    return worldSpace ? Vector2(points[index]) : Vector2(transform().TransformPoint(points[index]));
}

Rect LineRenderer::bounds() const {
    if (points.empty())
        return {};
    Vector2 low = WorldPoint(0), high = low;
    for (size_t i = 1; i < points.size(); ++i) {
        Vector2 p = WorldPoint(i);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    float half = std::max(widthFrom, widthTo) / 2;
    return Rect::MinMax(low - Vector2{half, half}, high + Vector2{half, half});
}

void LineRenderer::Build(DrawBuilder& builder) const {
    // A closed line visits its first point again: three points give a count of 4, and index 3
    // wraps to 0.
    size_t count = points.size() + (closed ? 1 : 0);
    // A few points per line: a small array on the stack for short lines, the heap beyond.
    constexpr size_t inlinePoints = 64;
    Vector2 small[inlinePoints];
    std::vector<Vector2> large;
    Vector2* world = small;
    if (count > inlinePoints) {
        large.resize(count);
        world = large.data();
    }
    for (size_t i = 0; i < count; ++i)
        world[i] = WorldPoint(i % points.size());
    // Width and colour advance by point index, not by distance: the third of five points gets t =
    // 2 / 4 = 0.5 wherever it lies.
    float last = static_cast<float>(count - 1);
    BuildStrip(builder, count, world, [&](size_t i, float& width, Color& colour) {
        float t = static_cast<float>(i) / last;
        width = Mathf::Lerp(widthFrom, widthTo, t);
        colour = Color::Lerp(colourFrom, colourTo, t);
    });
}

} // namespace Quellhorn::Engine
