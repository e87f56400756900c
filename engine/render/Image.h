#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

// One pixel of an image: 8-bit straight (not premultiplied) channels.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// A CPU-side picture: rows from the top, RGBA8. Sprites are rasterised into these before they
// reach an atlas page, and screenshots are read back into one in tests.
struct Image {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column `x`, row `y` (0 is the top row); a transparent pixel outside.
    Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {};
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    Pixel& operator()(int x, int y) {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // Fills the whole picture with one pixel.
    void Fill(Pixel value) { pixels.assign(pixels.size(), value); }
};

// Reads a PNG (or any raster format the window library reads) into `image`; false, logged, when
// the file is missing or unreadable.
bool LoadImageFile(const std::string& path, Image& image);
// Writes `image` as a PNG; false, logged, when the file can't be written.
bool SaveImagePng(const Image& image, const std::string& path);
// Rasterises an SVG file at `scale` output pixels per SVG unit (the size rounded to whole
// pixels); false, logged, when it can't. `naturalSize`, when given, receives the drawing's own
// size in SVG units.
bool RasteriseSvg(const std::string& path, float scale, Image& image, Vector2* naturalSize = nullptr);

} // namespace Quellhorn::Engine
