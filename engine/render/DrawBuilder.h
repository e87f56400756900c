#pragma once

#include "engine/Math.h"
#include "engine/render/DrawFrame.h"
#include "engine/render/Image.h"

namespace Quellhorn::Engine {

class Camera;

// One sprite's quad, already in the current camera's pixels, made while culling so that the
// build after sorting reads a packed array instead of every renderer again.
struct PreparedQuad {
    DrawVertex corners[4]; // bottom-left, bottom-right, top-right, top-left
    int texture = -1;
};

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
    // Adds a quad made by Prepare, drawn with its own texture and alpha blending.
    void Append(const PreparedQuad& quad);
    // The current camera's pixel position of a world point.
    void ToPixels(Vector2 world, float& x, float& y) const {
        x = (world.x - viewLeft) * scaleX;
        y = (viewTop - world.y) * scaleY;
    }
    // World units per pixel of the current camera, for outlines that stay a pixel wide.
    float unitsPerPixel() const { return 1.0f / scaleY; }

private:
    DrawBatch& Current();

    DrawFrame& frame;
    int texture = -2;
    BlendMode blend = BlendMode::Alpha;
    float viewLeft = 0, viewTop = 0, scaleX = 1, scaleY = 1;
};

// An 8-bit pixel from a colour, each channel clamped to [0, 1].
inline Pixel ToPixel(Color c) {
    auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace Quellhorn::Engine
