/*
 * Turns a quad in local units into a screen quad, cuts it to the clip rectangle and appends it to
 * the list, so quads keep the order in which they were added.
 */
#include "engine/ui/UiDrawList.h"

namespace Quellhorn::Engine {

void UiMeshContext::Add(Rect local, Rect uv, Color color, UiQuadKind kind, int texture,
                        const GlyphBitmap* glyph) const {
    if (!list || local.width <= 0 || local.height <= 0)
        return;
    float x0 = offset.x + local.x * scale.x, x1 = offset.x + (local.x + local.width) * scale.x;
    float y0 = offset.y + local.y * scale.y, y1 = offset.y + (local.y + local.height) * scale.y;
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // A negative scale puts the edges in reverse order; swapping the texture edges along with them
    // keeps the picture mirrored while the width turns positive for the clipping below.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        std::swap(v0, v1);
    }
    float cx0 = std::max(x0, clip.x), cx1 = std::min(x1, clip.x + clip.width);
    float cy0 = std::max(y0, clip.y), cy1 = std::min(y1, clip.y + clip.height);
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    Color tinted = color;
    tinted.a *= alpha;
    // Most quads lie wholly inside the masks: their texture region stays as given.
    if (cx0 == x0 && cx1 == x1 && cy0 == y0 && cy1 == y1) {
        list->quads.push_back(
            {{x0, y0, x1 - x0, y1 - y0}, {u0, v0, u1 - u0, v1 - v0}, tinted, kind, texture, glyph});
        return;
    }
    // Cut the texture region by the same fractions as the rectangle.
    float w = x1 - x0, h = y1 - y0;
    // For example, a quad from 0 to 100 clipped to 25 to 100 with u from 0 to 1 gets u from 0.25
    // to 1.
    float nu0 = u0 + (u1 - u0) * (cx0 - x0) / w, nu1 = u0 + (u1 - u0) * (cx1 - x0) / w;
    float nv0 = v0 + (v1 - v0) * (cy0 - y0) / h, nv1 = v0 + (v1 - v0) * (cy1 - y0) / h;
    list->quads.push_back(
        {{cx0, cy0, cx1 - cx0, cy1 - cy0}, {nu0, nv0, nu1 - nu0, nv1 - nv0}, tinted, kind, texture, glyph});
}

} // namespace Quellhorn::Engine
