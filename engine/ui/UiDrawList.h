#pragma once

#include "engine/Math.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Quellhorn::Engine {

struct GlyphBitmap;

// What a UI quad is filled with.
enum class UiQuadKind : uint8_t {
    Solid = 0,  // the colour alone
    Sprite = 1, // a texture region tinted by the colour
    Glyph = 2,  // a glyph's coverage mask in the colour
};

// One axis-aligned quad of the UI in screen pixels (bottom-left origin), already clipped by
// the masks above it. `uv` runs from the quad's bottom-left corner to its top-right: texture
// coordinates for sprites, and for glyphs fractions of the mask with v up.
struct UiQuad {
    Rect rect;
    Rect uv{0, 0, 1, 1};
    Color color;
    UiQuadKind kind = UiQuadKind::Solid;
    int texture = -1;                   // the sprite's atlas texture for `Sprite` quads
    const GlyphBitmap* glyph = nullptr; // the mask for `Glyph` quads, owned by the text service
};

// The quads of one canvas in drawing order (back to front), rebuilt by the UI each frame into
// the same storage, so that a warm screen allocates nothing.
struct UiDrawList {
    std::vector<UiQuad> quads;

    void Clear() { quads.clear(); }
    size_t size() const { return quads.size(); }
};

// Where a graphic's quads go and how its local units map to the screen: screen = offset +
// local * scale per axis (a negative scale mirrors). `clip` is the screen rectangle the masks
// above leave visible; `alpha` the canvas groups' opacity.
struct UiMeshContext {
    UiDrawList* list = nullptr;
    Rect localRect;
    Vector2 offset;
    Vector2 scale{1, 1};
    Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};
    float alpha = 1;
    // Sprite pixels per canvas unit of a sprite whose pixels-per-unit equals this.
    float referencePixelsPerUnit = 100;

    // Screen pixels per local unit (vertical), for picking glyph sizes.
    float pixelScale() const { return scale.y < 0 ? -scale.y : scale.y; }
    // Adds a quad given in local units, mapped, mirrored and clipped; nothing when it falls
    // outside the clip or has no area.
    void Add(Rect local, Rect uv, Color color, UiQuadKind kind = UiQuadKind::Solid, int texture = -1,
             const GlyphBitmap* glyph = nullptr) const;
};

// Inline: a screen of texts adds tens of thousands of quads a frame.
inline void UiMeshContext::Add(Rect local, Rect uv, Color color, UiQuadKind kind, int texture,
                               const GlyphBitmap* glyph) const {
    if (!list || local.width <= 0 || local.height <= 0)
        return;
    float x0 = offset.x + local.x * scale.x, x1 = offset.x + (local.x + local.width) * scale.x;
    float y0 = offset.y + local.y * scale.y, y1 = offset.y + (local.y + local.height) * scale.y;
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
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
    float nu0 = u0 + (u1 - u0) * (cx0 - x0) / w, nu1 = u0 + (u1 - u0) * (cx1 - x0) / w;
    float nv0 = v0 + (v1 - v0) * (cy0 - y0) / h, nv1 = v0 + (v1 - v0) * (cy1 - y0) / h;
    list->quads.push_back(
        {{cx0, cy0, cx1 - cx0, cy1 - cy0}, {nu0, nv0, nu1 - nu0, nv1 - nv0}, tinted, kind, texture, glyph});
}

} // namespace Quellhorn::Engine
