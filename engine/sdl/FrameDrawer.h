#pragma once

#include "engine/render/DrawFrame.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Quellhorn::Engine {

// Draws a frame's draw lists on one SDL renderer: a pass per camera with its viewport and
// background, one geometry call per batch. It owns the renderer's copies of the atlas textures
// and uploads a page again when the atlas has added to it.
class FrameDrawer {
public:
    explicit FrameDrawer(SDL_Renderer* target) : renderer(target) {}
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

    SDL_Renderer* renderer;
    std::vector<Uploaded> textures;
};

} // namespace Quellhorn::Engine
