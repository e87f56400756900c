#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quellhorn::Engine {

// How a canvas scaler picks the scale factor.
enum class ScaleMode {
    ConstantPixelSize = 0,   // a fixed factor
    ScaleWithScreenSize = 1, // the screen measured against a reference resolution
};

// How a scaler with a reference resolution measures the screen against it.
enum class ScreenMatchMode {
    MatchWidthOrHeight = 0, // the width, the height or a blend of both (see matchWidthOrHeight)
    Expand = 1,             // the side that fits worse: the canvas is never smaller than the reference
    Shrink = 2,             // the side that fits better: the canvas is never larger than the reference
};

// Decides the scale factor of the canvas on its object, so that a screen designed at one
// resolution keeps its proportions on others. With a reference resolution, the factor follows
// the screen's width (match 0), its height (match 1) or a blend of both taken on a logarithmic
// scale, so that halving one side and doubling the other cancel out; or, in the expand mode, the
// smaller of the two ratios, so that the whole reference rectangle fits in any window shape.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode() const { return mode; }
    void SetUiScaleMode(ScaleMode value) { mode = value; }
    // The resolution the screens are designed at, in pixels.
    Vector2 referenceResolution() const { return reference; }
    void SetReferenceResolution(Vector2 value) { reference = value; }
    // 0 matches the width, 1 the height; values are clamped to [0, 1].
    float matchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value) { match = Mathf::Clamp01(value); }
    ScreenMatchMode screenMatchMode() const { return matchMode; }
    void SetScreenMatchMode(ScreenMatchMode value) { matchMode = value; }
    // The factor of the constant mode; at least 0.01.
    float constantScaleFactor() const { return constant; }
    void SetConstantScaleFactor(float value) { constant = value < 0.01f ? 0.01f : value; }
    // Sprite pixels that make one canvas unit at a sprite's own pixels-per-unit of this value.
    float referencePixelsPerUnit() const { return pixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { pixelsPerUnit = value > 0 ? value : 100; }

    // The factor for a screen of `width` x `height` pixels.
    float ComputeScaleFactor(int width, int height) const;

private:
    ScaleMode mode = ScaleMode::ConstantPixelSize;
    ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 reference{800, 600};
    float match = 0;
    float constant = 1;
    float pixelsPerUnit = 100;
};

} // namespace Quellhorn::Engine
