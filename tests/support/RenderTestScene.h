#pragma once

#include "engine/Math.h"
#include "engine/render/Image.h"

#include <string>

namespace Quellhorn::Testing {

// The drawing test scene, shared by the headless and window screenshot tests: a camera of size
// 5 at the origin over a 540x960 screen (96 pixels per unit) and one row per drawing feature:
// sorting order and layer, flip, a sliced panel, tiled ground, an overlay flash and a
// half-dissolved sprite beside a plain one. Its checks look at pixels at known places.
class RenderTestScene {
public:
    // Builds the scene's objects in the active scene (the sample sprites are loaded first).
    static void Build();
    // The pixel (column, row from the top) where a world point lands.
    static void PixelOf(Engine::Vector2 world, int& x, int& y);
    // The picture's pixel at a world point.
    static Engine::Pixel At(const Engine::Image& picture, Engine::Vector2 world);

    // Each check records gtest failures naming what is wrong in `picture`.
    static void ExpectSorting(const Engine::Image& picture);
    static void ExpectFlip(const Engine::Image& picture);
    static void ExpectSliced(const Engine::Image& picture);
    static void ExpectTiled(const Engine::Image& picture);
    static void ExpectOverlay(const Engine::Image& picture);
    static void ExpectDissolve(const Engine::Image& picture);
    static void ExpectAll(const Engine::Image& picture);
};

// True when every channel of `a` is within `tolerance` of `b`'s (alpha ignored).
bool Near(Engine::Pixel a, Engine::Pixel b, int tolerance = 24);
// "#rrggbb" as a pixel, for comparing against the SVG fills.
Engine::Pixel Hex(const char* text);
std::string Describe(Engine::Pixel pixel);

} // namespace Quellhorn::Testing
