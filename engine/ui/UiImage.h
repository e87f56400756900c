#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UiSprite.h"

namespace Quellhorn::Engine {

// How an image fills its rectangle.
enum class ImageType {
    Simple = 0, // the picture stretched over the rectangle
    Sliced = 1, // nine slices: the borders keep their size, the middle stretches
    Tiled = 2,  // the picture repeated at its own size from the bottom-left corner
    Filled = 3, // a part of the picture, from an origin edge, by `fillAmount`
};

// The direction of a filled image.
enum class FillMethod {
    Horizontal = 0, // origin 0 fills from the left, 1 from the right
    Vertical = 1,   // origin 0 fills from the bottom, 1 from the top
};

// A picture (or a plain colour) in the UI: a panel, an icon, a bar's fill, a button's face.
// Sliced and tiled images measure the picture in canvas units as its pixels divided by
// (its pixels per unit / the canvas's reference pixels per unit) and by `pixelsPerUnitMultiplier`,
// so a larger multiplier gives thinner borders and smaller tiles.
class UiImage : public Graphic {
public:
    // The picture, or null for plain colour.
    const UiSprite* sprite() const { return hasSprite ? &picture : nullptr; }
    void SetSprite(const UiSprite& value) {
        picture = value;
        hasSprite = true;
    }
    // Shows a sprite of the sprite library (null: plain colour).
    void SetSprite(const Sprite* sprite);
    void ClearSprite() { hasSprite = false; }
    ImageType type() const { return imageType; }
    void SetType(ImageType value) { imageType = value; }
    FillMethod fillMethod() const { return method; }
    void SetFillMethod(FillMethod value) { method = value; }
    // 0 or 1, see `FillMethod`.
    int fillOrigin() const { return origin; }
    void SetFillOrigin(int value) { origin = value == 0 ? 0 : 1; }
    // The filled fraction, 0 to 1 (clamped).
    float fillAmount() const { return amount; }
    void SetFillAmount(float value) { amount = Mathf::Clamp01(value); }
    // Whether a sliced image draws its middle slice.
    bool fillCenter() const { return centre; }
    void SetFillCenter(bool value) { centre = value; }
    // Above 0; see the class comment.
    float pixelsPerUnitMultiplier() const { return multiplier; }
    void SetPixelsPerUnitMultiplier(float value) { multiplier = value > 0.01f ? value : 0.01f; }

    void Populate(const UiMeshContext& context) override;
    // The picture's size in canvas units.
    bool PreferredSize(Vector2& size) override;

private:
    // Canvas units per sprite pixel for slicing and tiling.
    float UnitsPerPixel(const UiMeshContext& context) const;
    void PopulateSliced(const UiMeshContext& context, Color color) const;
    void PopulateTiled(const UiMeshContext& context, Color color) const;
    void PopulateFilled(const UiMeshContext& context, Color color) const;

    UiSprite picture;
    bool hasSprite = false;
    ImageType imageType = ImageType::Simple;
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1;
    bool centre = true;
    float multiplier = 1;
};

} // namespace Quellhorn::Engine
