/*
 * Turns world-space shapes into the vertices, indices and batches of a DrawFrame. BeginPass has to
 * come first: it sets the world-to-pixel mapping and opens the pass in which Use counts its
 * batches. Use or Append must follow before any Vertex or Triangle, because those write to the
 * newest batch. The frame's lists only grow here, and passes and batches refer to their shares by
 * a first index and a count.
 */
#include "engine/render/DrawBuilder.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Quellhorn::Engine {

void DrawBuilder::BeginPass(const Camera& camera) {
    Rect pixels = camera.pixelRect();
    Rect view = camera.ViewRect();
    DrawPass pass;
    pass.viewportX = static_cast<int>(pixels.x + 0.5f);
    // Flips the origin from the bottom to the top: on a screen 1080 high, a viewport at y 0 with
    // height 540 starts at 1080 - 540 = 540. Adding 0.5 rounds to the nearest pixel.
    pass.viewportY =
        static_cast<int>(static_cast<float>(Screen::height()) - (pixels.y + pixels.height) + 0.5f);
    pass.viewportWidth = static_cast<int>(pixels.width + 0.5f);
    pass.viewportHeight = static_cast<int>(pixels.height + 0.5f);
    pass.background = camera.backgroundColor();
    pass.firstBatch = static_cast<uint32_t>(frame.batches.size());
    frame.passes.push_back(pass);
    // Vertices are in viewport pixels: the backend sets the viewport before it draws the pass.
    viewLeft = view.x;
    viewTop = view.y + view.height;
    scaleX = pixels.width / view.width;
    scaleY = pixels.height / view.height;
    // Differs from -1, flat colour, so the pass's first Use opens a new batch instead of extending
    // the previous pass's last one.
    texture = -2;
}

DrawBatch& DrawBuilder::Current() {
    return frame.batches.back();
}

void DrawBuilder::Use(int textureId, BlendMode mode) {
    if (textureId == texture && mode == blend)
        return;
    texture = textureId;
    blend = mode;
    DrawBatch batch;
    batch.texture = textureId;
    batch.blend = mode;
    batch.firstVertex = static_cast<uint32_t>(frame.vertices.size());
    batch.firstIndex = static_cast<uint32_t>(frame.indices.size());
    frame.batches.push_back(batch);
    ++frame.passes.back().batchCount;
}

uint32_t DrawBuilder::Vertex(Vector2 world, Pixel colour, Vector2 uv) {
    DrawBatch& batch = Current();
    frame.vertices.push_back({(world.x - viewLeft) * scaleX, (viewTop - world.y) * scaleY, colour.r, colour.g,
                              colour.b, colour.a, uv.x, uv.y});
    // The index counts from the batch's own first vertex, so it is valid only until Use opens
    // another batch.
    return batch.vertexCount++;
}

void DrawBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    frame.indices.push_back(static_cast<int>(a));
    frame.indices.push_back(static_cast<int>(b));
    frame.indices.push_back(static_cast<int>(c));
    Current().indexCount += 3;
}

void DrawBuilder::Quad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Pixel colour) {
    uint32_t a = Vertex(corners[0], colour, uvs[0]);
    uint32_t b = Vertex(corners[1], colour, uvs[1]);
    uint32_t c = Vertex(corners[2], colour, uvs[2]);
    uint32_t d = Vertex(corners[3], colour, uvs[3]);
    // Both triangles share the diagonal between the first and third corners, so four vertices
    // serve six indices.
    Triangle(a, b, c);
    Triangle(a, c, d);
}

} // namespace Quellhorn::Engine

namespace Quellhorn::Engine {

void DrawBuilder::Append(const PreparedQuad& quad) {
    if (quad.texture != texture || blend != BlendMode::Alpha)
        Use(quad.texture);
    DrawBatch& batch = Current();
    // Indices are relative to the batch: after 8 vertices, this quad adds 8, 9, 10, 8, 10, 11.
    int first = static_cast<int>(batch.vertexCount);
    // Element by element: the inlined stores beat a bulk insert of so few elements.
    for (const DrawVertex& corner : quad.corners)
        frame.vertices.push_back(corner);
    for (int offset : {0, 1, 2, 0, 2, 3})
        frame.indices.push_back(first + offset);
    batch.vertexCount += 4;
    batch.indexCount += 6;
}

} // namespace Quellhorn::Engine
