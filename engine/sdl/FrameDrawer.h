#pragma once

#include "engine/render/DrawFrame.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Quellhorn::Engine {

// Draws a frame's draw lists on one SDL renderer: a pass per camera with its viewport and
// background, one geometry call per batch. It owns the renderer's copies of the atlas textures
// and uploads a page again when the atlas has added to it. On the software renderer, whose
// triangle filler reads outside its memory for triangles that reach past the viewport or span
// more than a few hundred pixels, every batch is first clipped to the viewport and its large
// triangles split; graphics cards need neither.
class FrameDrawer {
public:
    explicit FrameDrawer(SDL_Renderer* target);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Clears the target and draws every pass of `frame`; false when a draw call failed.
    bool Draw(const DrawFrame& frame);

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
    };
    SDL_Texture* TextureFor(int id);
    // Fills `clippedVertices` and `clippedIndices` with the triangles of `batch` cut to a viewport
    // of `width` by `height` pixels; triangles with a corner that is not a number are dropped.
    void ClipBatch(const DrawFrame& frame, const DrawBatch& batch, float width, float height);
    // Appends a triangle to the clipped lists, split into smaller ones while it is wider or taller
    // than MAX_TRIANGLE_EXTENT pixels.
    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    static constexpr float MAX_TRIANGLE_EXTENT = 256;

    SDL_Renderer* renderer;
    bool clipToViewport = false;
    std::vector<Uploaded> textures;
    // Reused from frame to frame, so clipping allocates nothing once warm.
    std::vector<DrawVertex> clippedVertices;
    std::vector<int> clippedIndices;
};

} // namespace Quellhorn::Engine
