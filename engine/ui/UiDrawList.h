#pragma once

#include "engine/Math.h"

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

} // namespace Quellhorn::Engine
