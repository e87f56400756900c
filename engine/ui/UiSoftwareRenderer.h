#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace Quellhorn::Engine {

struct UiDrawList;

// An RGBA picture, 8 bits a channel, rows from the top (as image files store them).
struct UiPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at screen coordinates (x right, y up from the bottom row).
    Color At(int x, int y) const;
};

// Draws UI quads into a picture on the CPU, with the same coverage rule as the GPU (a pixel is
// covered when its centre lies inside the quad): headless pictures of the UI for tests and
// tools. Sprite quads draw as their colour, as the picture's pixels live with the renderer's
// textures; glyph quads draw their coverage masks.
class UiSoftwareRenderer {
public:
    // A picture of the screen's size filled with `background`.
    static UiPicture Blank(int width, int height, Color background);
    // Blends `list` over `picture`, back to front.
    static void Draw(const UiDrawList& list, UiPicture& picture);
    // The current draw lists of every canvas, in drawing order, over `background`, at the
    // screen's size.
    static UiPicture RenderScreen(Color background);
};

} // namespace Quellhorn::Engine
