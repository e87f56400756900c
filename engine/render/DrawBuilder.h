#pragma once

#include "engine/Math.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Image.h"

namespace Quellhorn::Engine {

class Camera;

// Writes renderers' triangles into a frame's draw lists for one camera at a time: maps world
// points to the camera's pixels and starts a new batch only when the texture or the blend mode
// changes, so consecutive renderers that share a texture share one draw call.
class DrawBuilder {
public:
    explicit DrawBuilder(DrawFrame& target) : frame(target) {}

    // Starts the draw pass of `camera`; the batches that follow belong to it.
    void BeginPass(const Camera& camera);
    // Draws the following triangles with `texture` (an atlas texture id, -1 for flat colour).
    void Use(int texture, BlendMode blend = BlendMode::Alpha);
    // Adds one vertex at a world point; returns its index for Triangle.
    uint32_t Vertex(Vector2 world, Pixel colour, Vector2 uv = {});
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Adds a quad from four world corners in order around it, with their texture coordinates.
    void Quad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Pixel colour);
    // World units per pixel of the current camera, for outlines that stay a pixel wide.
    float unitsPerPixel() const { return 1.0f / scaleY; }

private:
    DrawBatch& Current();

    DrawFrame& frame;
    int texture = -2;
    BlendMode blend = BlendMode::Alpha;
    float viewLeft = 0, viewTop = 0, scaleX = 1, scaleY = 1, originX = 0, originY = 0;
};

// An 8-bit pixel from a colour, each channel clamped to [0, 1].
inline Pixel ToPixel(Color c) {
    auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace Quellhorn::Engine
