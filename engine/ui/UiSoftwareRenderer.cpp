/*
 * Paints the canvases' draw lists into a byte picture on the CPU. RenderScreen makes a background
 * with Blank and then draws one canvas after another over it, so later canvases cover earlier
 * ones. Quads count y up from the bottom while the bytes are stored from the top row, so both
 * reading and drawing flip the row.
 */
#include "engine/ui/UiSoftwareRenderer.h"

#include "engine/render/Screen.h"
#include "engine/sdl/SdlText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Quellhorn::Engine {

namespace {

// Clamping comes first because a value outside 0 to 1 would wrap in the cast to a byte.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(value) * 255.0f));
}

} // namespace

Color UiPicture::At(int x, int y) const {
    // Coordinates outside the picture read as clear instead of indexing past the bytes.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color::Clear();
    // In a picture 10 high, y 0 is stored row 9 and y 9 is row 0.
    size_t at =
        (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]);
}

UiPicture UiSoftwareRenderer::Blank(int width, int height, Color background) {
    UiPicture picture;
    // Sizes below 1 become 1, so the picture has at least one pixel.
    picture.width = width < 1 ? 1 : width;
    picture.height = height < 1 ? 1 : height;
    picture.rgba.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = ToByte(background.r);
        picture.rgba[i + 1] = ToByte(background.g);
        picture.rgba[i + 2] = ToByte(background.b);
        picture.rgba[i + 3] = ToByte(background.a);
    }
    return picture;
}

void UiSoftwareRenderer::Draw(const UiDrawList& list, UiPicture& picture) {
    for (const UiQuad& quad : list.quads) {
        // Rounding up after taking off half a pixel finds the first pixel whose centre is at or
        // past the edge. A quad from 2.5 to 4.5 covers pixels 2 and 3, and a neighbour starting at
        // 4.5 begins at 4, so shared edges are not blended twice.
        int x0 = std::max(0, static_cast<int>(std::ceil(quad.rect.x - 0.5f)));
        int x1 = std::min(picture.width, static_cast<int>(std::ceil(quad.rect.x + quad.rect.width - 0.5f)));
        int y0 = std::max(0, static_cast<int>(std::ceil(quad.rect.y - 0.5f)));
        int y1 = std::min(picture.height, static_cast<int>(std::ceil(quad.rect.y + quad.rect.height - 0.5f)));
        const GlyphBitmap* glyph = quad.kind == UiQuadKind::Glyph ? quad.glyph : nullptr;
        if (quad.kind == UiQuadKind::Glyph && (!glyph || glyph->width == 0))
            continue;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                float alpha = quad.color.a;
                if (glyph) {
                    float u = quad.uv.x + quad.uv.width * ((x + 0.5f - quad.rect.x) / quad.rect.width);
                    float v = quad.uv.y + quad.uv.height * ((y + 0.5f - quad.rect.y) / quad.rect.height);
                    int gx = std::clamp(static_cast<int>(u * glyph->width), 0, glyph->width - 1);
                    // The mask's rows run from the top while v runs up, hence 1 - v. The clamp
                    // keeps a fraction of exactly 1 on the last row.
                    int gy = std::clamp(static_cast<int>((1 - v) * glyph->height), 0, glyph->height - 1);
                    alpha *= glyph->alpha[static_cast<size_t>(gy * glyph->width + gx)] / 255.0f;
                }
                if (alpha <= 0)
                    continue;
                size_t at =
                    (static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(picture.width) +
                     static_cast<size_t>(x)) *
                    4;
                uint8_t* pixel = &picture.rgba[at];
                float inverse = 1 - alpha;
                // Colours are weighted by alpha here: red 1 at alpha 0.25 over black gives 0.25,
                // stored as 64.
                pixel[0] = ToByte(quad.color.r * alpha + pixel[0] / 255.0f * inverse);
                pixel[1] = ToByte(quad.color.g * alpha + pixel[1] / 255.0f * inverse);
                pixel[2] = ToByte(quad.color.b * alpha + pixel[2] / 255.0f * inverse);
                // Alpha accumulates instead of being averaged, so an opaque background stays
                // opaque: 0.5 over 1 gives 0.5 + 0.5.
                pixel[3] = ToByte(alpha + pixel[3] / 255.0f * inverse);
            }
        }
    }
}

UiPicture UiSoftwareRenderer::RenderScreen(Color background) {
    UiPicture picture = Blank(Screen::width(), Screen::height(), background);
    for (const Canvas* canvas : UiSystem::Current().canvases())
        Draw(canvas->drawList(), picture);
    return picture;
}

} // namespace Quellhorn::Engine
