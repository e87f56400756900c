#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace Quellhorn::Engine {

// Draws a flat-coloured strip through a list of points: its width and colour go from the start
// values at the first point to the end values at the last. Points are world positions, or
// positions in the object's space when `useWorldSpace` is off; `loop` joins the last point to
// the first.
class LineRenderer : public Renderer {
public:
    const std::vector<Vector3>& positions() const { return points; }
    void SetPositions(std::vector<Vector3> value) { points = std::move(value); }
    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPosition(int index, Vector3 value);
    bool useWorldSpace() const { return worldSpace; }
    void SetUseWorldSpace(bool value) { worldSpace = value; }
    bool loop() const { return closed; }
    void SetLoop(bool value) { closed = value; }
    // Widths in world units.
    float startWidth() const { return widthFrom; }
    float endWidth() const { return widthTo; }
    void SetWidth(float start, float end) { widthFrom = start, widthTo = end; }
    Color startColor() const { return colourFrom; }
    Color endColor() const { return colourTo; }
    void SetColors(Color start, Color end) { colourFrom = start, colourTo = end; }

    Rect bounds() const override;
    bool HasContent() const override { return points.size() >= 2; }
    void Build(DrawBuilder& builder) const override;

private:
    Vector2 WorldPoint(size_t index) const;

    std::vector<Vector3> points;
    bool worldSpace = true;
    bool closed = false;
    float widthFrom = 0.1f, widthTo = 0.1f;
    Color colourFrom = Color::White(), colourTo = Color::White();
};

// Writes a strip through `count` points into the builder, flat-coloured; the width and colour of
// point i come from `at(i, width, colour)`. Shared by lines and trails.
template <class At> void BuildStrip(DrawBuilder& builder, size_t count, const Vector2* points, At&& at);

} // namespace Quellhorn::Engine

#include "engine/render/DrawBuilder.h"

namespace Quellhorn::Engine {

template <class At> void BuildStrip(DrawBuilder& builder, size_t count, const Vector2* points, At&& at) {
    if (count < 2)
        return;
    builder.Use(-1);
    uint32_t previousLeft = 0, previousRight = 0;
    for (size_t i = 0; i < count; ++i) {
        // The offset at a point is across the average of its two segments' directions.
        Vector2 before = i > 0 ? points[i] - points[i - 1] : points[i + 1] - points[i];
        Vector2 after = i + 1 < count ? points[i + 1] - points[i] : before;
        Vector2 direction = (before.Normalized() + after.Normalized()).Normalized();
        if (direction.SqrMagnitude() == 0)
            direction = after.Normalized();
        Vector2 across{-direction.y, direction.x};
        float width = 0;
        Color colour;
        at(i, width, colour);
        Pixel pixel = ToPixel(colour);
        uint32_t left = builder.Vertex(points[i] + across * (width / 2), pixel);
        uint32_t right = builder.Vertex(points[i] - across * (width / 2), pixel);
        if (i > 0) {
            builder.Triangle(previousLeft, previousRight, right);
            builder.Triangle(previousLeft, right, left);
        }
        previousLeft = left;
        previousRight = right;
    }
}

} // namespace Quellhorn::Engine
