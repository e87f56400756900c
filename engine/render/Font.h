#pragma once

#include "engine/render/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quellhorn::Engine {

class Sprite;

// One character rasterised by the font loader: its picture (the full line height tall) and how
// far the pen moves after it, in pixels.
struct GlyphImage {
    char32_t character = 0;
    Image image;
    int advance = 0;
};

// Rasterises the printable ASCII characters of a TrueType font at `pixelSize`, white on clear;
// false, logged, when the font can't be read. `lineHeight` receives the line's height in pixels.
bool RasteriseGlyphs(const std::string& fontPath, int pixelSize, std::vector<GlyphImage>& glyphs,
                     int& lineHeight);

// A font's printable ASCII glyphs, rasterised once into the atlas as sprites. Fonts live for the
// whole process.
class Font {
public:
    struct Glyph {
        const Sprite* sprite = nullptr;
        float advance = 0; // pixels
    };
    // The game's font for text in the world: DejaVu Sans Bold at 64 pixels. Null, logged, when
    // the font file is missing.
    static const Font* Default();
    // The glyph of `character`, or null for characters the font does not hold.
    const Glyph* Find(char32_t character) const;
    // The height of a line in pixels.
    float lineHeight() const { return height; }

private:
    static const Font* Load(const std::string& path, int pixelSize);
    std::vector<Glyph> glyphs; // indexed by character - 32
    float height = 0;
};

} // namespace Quellhorn::Engine
