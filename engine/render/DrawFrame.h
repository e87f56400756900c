#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace Quellhorn::Engine {

// One corner of a drawn triangle: screen pixels from the top-left, an 8-bit colour and a texture
// coordinate in [0, 1]. Laid out like the window library's own vertex so batches are handed over
// without copying.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// How a batch is combined with the picture beneath it.
enum class BlendMode : uint8_t {
    Alpha = 0,    // ordinary transparency
    Additive = 1, // colour added on top (overlay flashes, glows)
};

// A run of triangles drawn with one call: one texture (or none) and one blend mode. Indices are
// relative to `firstVertex`.
struct DrawBatch {
    int texture = -1; // an atlas texture id (see Atlas), -1 for flat colour
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

// What one camera draws: its viewport in pixels, the colour it clears to and its batches.
struct DrawPass {
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    Color background;
    uint32_t firstBatch = 0, batchCount = 0;
};

// The draw lists of one frame, built by the render system and drawn by a backend. The arrays
// are reused from frame to frame, so building allocates nothing once warm.
struct DrawFrame {
    int width = 0, height = 0;
    Color background{0.07f, 0.08f, 0.11f, 1}; // behind every camera
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    std::vector<DrawPass> passes;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        passes.clear();
    }
    // Draw calls the frame needs: one per batch.
    size_t drawCalls() const { return batches.size(); }
};

} // namespace Quellhorn::Engine
