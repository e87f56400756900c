#pragma once

#include "engine/Component.h"

namespace Quellhorn::Engine {

// Keeps the camera on its object at a size where one asset pixel covers a whole number of
// screen pixels at the reference resolution: the orthographic size becomes
// refResolutionY / (2 * assetsPPU). Changing `assetsPPU` over time (a camera-size clip does)
// zooms the view with it. It applies after every component's after-frame step, before drawing.
class PixelPerfectCamera : public Component {
public:
    static constexpr int ExecutionOrder = 10000;

    // Asset pixels per world unit; at least 1.
    float assetsPPU() const { return pixelsPerUnit; }
    void SetAssetsPPU(float value) { pixelsPerUnit = value < 1 ? 1 : value; }
    // The resolution the art is made for, in pixels.
    int refResolutionX() const { return referenceWidth; }
    int refResolutionY() const { return referenceHeight; }
    void SetReferenceResolution(int width, int height);
    // The orthographic size these values give.
    float orthographicSize() const { return static_cast<float>(referenceHeight) / (2 * pixelsPerUnit); }

    void OnEnable() override { Apply(); }
    void OnLateUpdate() override { Apply(); }

private:
    void Apply();
    float pixelsPerUnit = 96;
    int referenceWidth = 540, referenceHeight = 960;
};

} // namespace Quellhorn::Engine
