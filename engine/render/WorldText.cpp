/*
 * Draws one line of text in the world as a quad per glyph, using the default font. preferredWidth
 * measures the line, and bounds and Build use that width to place it by alignment, centred
 * vertically on the object's origin. Build draws the glyphs through one routine, first for the
 * outline copies and then for the text itself.
 */
#include "engine/render/WorldText.h"

#include "engine/GameObject.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace Quellhorn::Engine {

float WorldText::preferredWidth() const {
    const Font* font = Font::Default();
    if (!font || font->lineHeight() <= 0)
        return 0;
    // Advances are summed in font pixels and scaled once at the end: 120 pixels at a line height
    // of 60 and a size of 0.5 give 1 unit.
    float pixels = 0;
    // Each byte is looked up by itself. The cast matters where char is signed, as bytes above 127
    // would otherwise become negative.
    for (char c : shownText)
        if (const Font::Glyph* glyph = font->Find(static_cast<unsigned char>(c)))
            pixels += glyph->advance;
    return pixels * lineSize / font->lineHeight();
}

bool WorldText::HasContent() const {
    return !shownText.empty() && lineSize > 0 && Font::Default();
}

int WorldText::sortTexture() const {
    const Font* font = Font::Default();
    const Font::Glyph* glyph = font ? font->Find('0') : nullptr;
    // The digit 0 stands in for the whole font here; -1 means there is no texture to sort by.
    return glyph && glyph->sprite ? glyph->sprite->texture() : -1;
}

Rect WorldText::bounds() const {
    if (!HasContent())
        return {};
    float width = preferredWidth();
    // The left edge in local units: for a width of 4 it is 0, -2 or -4 for left, centred and right
    // alignment.
    float left = align == TextAlignment::Left ? 0 : align == TextAlignment::Center ? -width / 2 : -width;
    const Matrix4x4& m = transform().localToWorldMatrix();
    Vector2 corners[4] = {Vector2(m.MultiplyPoint({left, -lineSize / 2, 0})),
                          Vector2(m.MultiplyPoint({left + width, -lineSize / 2, 0})),
                          Vector2(m.MultiplyPoint({left + width, lineSize / 2, 0})),
                          Vector2(m.MultiplyPoint({left, lineSize / 2, 0}))};
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect::MinMax(low, high);
}

void WorldText::Build(DrawBuilder& builder) const {
    const Font* font = Font::Default();
    if (!font)
        return;
    // Local units per font pixel, the same scale that preferredWidth applies, so the glyphs fill
    // the measured width.
    float unitsPerPixel = lineSize / font->lineHeight();
    float width = preferredWidth();
    float start = align == TextAlignment::Left ? 0 : align == TextAlignment::Center ? -width / 2 : -width;
    const Matrix4x4& m = transform().localToWorldMatrix();
    auto draw = [&](Vector2 offset, Color colour) {
        Pixel pixel = ToPixel(colour);
        float pen = start;
        for (char c : shownText) {
            const Font::Glyph* glyph = font->Find(static_cast<unsigned char>(c));
            // A character without a glyph takes no space, just as in preferredWidth.
            if (!glyph)
                continue;
            if (const Sprite* s = glyph->sprite) {
                // Chosen per glyph, because each glyph's sprite names its own texture.
                builder.Use(s->texture());
                Vector2 size = s->pixelSize() * unitsPerPixel;
                float x0 = pen + offset.x, y0 = -lineSize / 2 + offset.y;
                Vector2 corners[4] = {Vector2(m.MultiplyPoint({x0, y0, 0})),
                                      Vector2(m.MultiplyPoint({x0 + size.x, y0, 0})),
                                      Vector2(m.MultiplyPoint({x0 + size.x, y0 + size.y, 0})),
                                      Vector2(m.MultiplyPoint({x0, y0 + size.y, 0}))};
                Vector2 uvs[4] = {
                    {s->u0(), s->v1()}, {s->u1(), s->v1()}, {s->u1(), s->v0()}, {s->u0(), s->v0()}};
                builder.Quad(corners, uvs, pixel);
            }
            // The pen moves even when the glyph has no sprite, which leaves a gap.
            pen += glyph->advance * unitsPerPixel;
        }
    };
    if (outline.a > 0) {
        // The outline is the text drawn a pixel off in the four directions, under the text.
        float step = builder.unitsPerPixel() * 1.5f;
        for (Vector2 offset : {Vector2{-step, 0}, Vector2{step, 0}, Vector2{0, -step}, Vector2{0, step}})
            draw(offset, outline);
    }
    // Drawn last, so the text lies over its outline.
    draw({}, tint);
}

} // namespace Quellhorn::Engine
