#pragma once

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Quellhorn::Engine {

// Leaves a fading strip behind its moving object: while `emitting`, it records the object's
// position whenever it has moved `minVertexDistance` from the last point, and each point lives
// `time` seconds of game time. The width and colour go from the start values at the object to
// the end values at the oldest point. `Clear` drops every point (for pooled objects that jump).
class TrailRenderer : public Renderer, public FrameAnimated {
public:
    // Seconds a point lives.
    float time() const { return lifetime; }
    void SetTime(float value) { lifetime = value > 0 ? value : 0; }
    bool emitting() const { return recording; }
    void SetEmitting(bool value) { recording = value; }
    // World units the object must move before a new point is recorded.
    float minVertexDistance() const { return spacing; }
    void SetMinVertexDistance(float value) { spacing = value > 0 ? value : 0; }
    void SetWidth(float start, float end) { widthFrom = start, widthTo = end; }
    void SetColors(Color start, Color end) { colourFrom = start, colourTo = end; }
    // Drops every recorded point.
    void Clear() { points.clear(); }
    // Recorded points, oldest first.
    int positionCount() const { return static_cast<int>(points.size()); }

    Rect bounds() const override;
    bool HasContent() const override { return !points.empty(); }
    void Build(DrawBuilder& builder) const override;

    void OnEnable() override;
    void OnDisable() override;
    void Animate() override;

private:
    struct Point {
        Vector2 position;
        float born; // game seconds
    };
    std::vector<Point> points;
    float lifetime = 0.5f;
    float spacing = 0.1f;
    bool recording = true;
    float widthFrom = 0.2f, widthTo = 0;
    Color colourFrom = Color::White(), colourTo = {1, 1, 1, 0};
};

} // namespace Quellhorn::Engine
