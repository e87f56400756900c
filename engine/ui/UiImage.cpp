/*
 * Builds the quads of an image in local units and hands them to UiMeshContext::Add, which maps and
 * clips them. Populate picks the layout: slicing and tiling need a sprite with a positive pixel
 * size and otherwise fall through to one stretched quad, while a filled image also works as plain
 * colour. The settings are read afresh on each call, so changing one needs no other step here.
 */
#include "engine/ui/UiImage.h"

#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace Quellhorn::Engine {

namespace {
// Beyond this many tiles an image draws stretched: a tiny tile over a large rectangle would
// otherwise flood the frame with quads.
constexpr int MaximumTiles = 4096;
} // namespace

void UiImage::SetSprite(const Sprite* sprite) {
    if (!sprite) {
        hasSprite = false;
        return;
    }
    SetSprite(UiSprite::Of(sprite));
}

// With 100 pixels per unit on both sides and a multiplier of 2 this gives 0.5, so a 10-pixel
// border is 5 units wide. A sprite without a positive pixels-per-unit counts as 100.
float UiImage::UnitsPerPixel(const UiMeshContext& context) const {
    float spritePixelsPerUnit = picture.pixelsPerUnit > 0 ? picture.pixelsPerUnit : 100;
    return 1.0f / (spritePixelsPerUnit / context.referencePixelsPerUnit * multiplier);
}

bool UiImage::PreferredSize(Vector2& size) {
    if (!hasSprite)
        return false;
    float spritePixelsPerUnit = picture.pixelsPerUnit > 0 ? picture.pixelsPerUnit : 100;
    // Uses a fixed 100 because no mesh context is at hand, and leaves the multiplier out: 64
    // pixels at 200 per unit prefer 32 units.
    size = picture.pixelSize * (100.0f / spritePixelsPerUnit);
    return true;
}

void UiImage::Populate(const UiMeshContext& context) {
    Color color = drawnColor();
    bool pictured = hasSprite && picture.pixelSize.x > 0 && picture.pixelSize.y > 0;
    if (imageType == ImageType::Sliced && pictured)
        return PopulateSliced(context, color);
    if (imageType == ImageType::Tiled && pictured)
        return PopulateTiled(context, color);
    if (imageType == ImageType::Filled)
        return PopulateFilled(context, color);
    Rect uv = hasSprite ? picture.uv : Rect{0, 1, 1, -1};
    context.Add(context.localRect, uv, color, hasSprite ? UiQuadKind::Sprite : UiQuadKind::Solid,
                hasSprite ? picture.texture : -1);
}

void UiImage::PopulateSliced(const UiMeshContext& context, Color color) const {
    const Rect& area = context.localRect;
    float unit = UnitsPerPixel(context);
    float left = picture.border.left * unit, right = picture.border.right * unit;
    float bottom = picture.border.bottom * unit, top = picture.border.top * unit;
    // Borders wider than the rectangle shrink together, keeping their proportions.
    if (left + right > area.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give a fit of 0.5, so they become 15 and 5 and the
        // middle column has no width, which Add then drops.
        float fit = area.width / (left + right);
        left *= fit;
        right *= fit;
    }
    if (bottom + top > area.height && bottom + top > 0) {
        float fit = area.height / (bottom + top);
        bottom *= fit;
        top *= fit;
    }
    const Rect& uv = picture.uv;
    float xs[4] = {area.x, area.x + left, area.x + area.width - right, area.x + area.width};
    float ys[4] = {area.y, area.y + bottom, area.y + area.height - top, area.y + area.height};
    // The texture cuts use the border in sprite pixels, not the shrunk sizes above, so a squeezed
    // border still shows all of its art.
    float us[4] = {uv.x, uv.x + uv.width * picture.border.left / picture.pixelSize.x,
                   uv.x + uv.width * (1 - picture.border.right / picture.pixelSize.x), uv.x + uv.width};
    float vs[4] = {uv.y, uv.y + uv.height * picture.border.bottom / picture.pixelSize.y,
                   uv.y + uv.height * (1 - picture.border.top / picture.pixelSize.y), uv.y + uv.height};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !centre)
                continue;
            context.Add({xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                        {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color,
                        UiQuadKind::Sprite, picture.texture);
        }
}

void UiImage::PopulateTiled(const UiMeshContext& context, Color color) const {
    const Rect& area = context.localRect;
    float unit = UnitsPerPixel(context);
    Vector2 tile = picture.pixelSize * unit;
    float columns = std::ceil(area.width / tile.x), rows = std::ceil(area.height / tile.y);
    // Written as a negated test so that a count that is not a number also takes the stretched path
    // instead of entering the loops.
    if (!(columns * rows <= MaximumTiles)) {
        context.Add(area, picture.uv, color, UiQuadKind::Sprite, picture.texture);
        return;
    }
    const Rect& uv = picture.uv;
    // The small tolerance stops rounding in the repeated additions from adding a sliver of a tile
    // at the far edge.
    for (float y = area.y; y < area.y + area.height - 1e-4f; y += tile.y) {
        float height = std::min(tile.y, area.y + area.height - y);
        for (float x = area.x; x < area.x + area.width - 1e-4f; x += tile.x) {
            float width = std::min(tile.x, area.x + area.width - x);
            // The last tile of a row or column is cut, not squeezed: a width of 100 with tiles of
            // 30 ends in a tile 10 wide showing a third of the texture region.
            context.Add({x, y, width, height},
                        {uv.x, uv.y, uv.width * width / tile.x, uv.height * height / tile.y}, color,
                        UiQuadKind::Sprite, picture.texture);
        }
    }
}

void UiImage::PopulateFilled(const UiMeshContext& context, Color color) const {
    Rect area = context.localRect;
    Rect uv = hasSprite ? picture.uv : Rect{0, 1, 1, -1};
    if (method == FillMethod::Horizontal) {
        // The part removed is measured, not the part kept. At an amount of 0.25 a width of 200
        // loses 150; origin 1 also moves the left edge by 150, so the right quarter stays. The
        // texture region is cut alike, so the picture is revealed rather than squashed.
        float cut = area.width * (1 - amount), uvCut = uv.width * (1 - amount);
        if (origin == 1) {
            area.x += cut;
            uv.x += uvCut;
        }
        area.width -= cut;
        uv.width -= uvCut;
    } else {
        // The texture cut carries the sign of the region's height, so a flipped region works too:
        // a height of -1 at 0.25 becomes -0.25.
        float cut = area.height * (1 - amount), uvCut = uv.height * (1 - amount);
        if (origin == 1) {
            area.y += cut;
            uv.y += uvCut;
        }
        area.height -= cut;
        uv.height -= uvCut;
    }
    context.Add(area, uv, color, hasSprite ? UiQuadKind::Sprite : UiQuadKind::Solid,
                hasSprite ? picture.texture : -1);
}

} // namespace Quellhorn::Engine
