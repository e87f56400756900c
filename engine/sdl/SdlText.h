#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quellhorn::Engine {

// The line metrics of a font face at a size of one pixel; multiply by the font size in use.
struct FaceMetrics {
    float ascent = 0;     // from the baseline up to the top of the tallest glyph
    float descent = 0;    // from the baseline down, positive
    float lineHeight = 0; // baseline to baseline
};

// One rasterised glyph: an 8-bit coverage mask, row by row from the top.
struct GlyphBitmap {
    int width = 0, height = 0;
    // Offset of the mask's top-left corner from the pen position on the baseline, in pixels,
    // x to the right and y up.
    int left = 0, top = 0;
    std::vector<uint8_t> alpha;
    // Where the drawing side placed the mask in its atlas (texture -2 until placed): its atlas
    // texture and the mask's corners in texture coordinates (v from the top).
    int atlasTexture = -2;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The text service behind the UI: opens TrueType faces, measures code points and rasterises
// glyphs through the font library. Measurements are made once per code point at a large
// reference size and scaled, so that they do not depend on the screen's scale; glyph masks are
// made per integer pixel size on first use and kept for the process. No display is needed.
// Main thread only.
class SdlText {
public:
    // Opens the face at `path`, or returns the one opened before; -1 (logged) when it can't.
    static int OpenFace(const std::string& path);
    static FaceMetrics Metrics(int face);
    // The pen advance of `codePoint` at one pixel; a missing glyph measures as the face's
    // replacement box.
    static float Advance(int face, char32_t codePoint);
    // The kerning between two code points at one pixel (usually negative or 0).
    static float Kerning(int face, char32_t left, char32_t right);
    static bool HasGlyph(int face, char32_t codePoint);
    // The glyph mask at `pixelSize` (1 to 512); null for an unknown face. The pointer stays
    // valid for the process.
    static const GlyphBitmap* Glyph(int face, int pixelSize, char32_t codePoint);
    // The mask of the glyph's outline, `radius` whole pixels (1 to 64) thick: the glyph's
    // coverage at eight offsets around its place (the four sides and the four diagonals)
    // combined as eight copies blended over each other would be. Its own left/top line it up
    // with the glyph; made on first use and kept like the glyph masks; null for an unknown face.
    static const GlyphBitmap* OutlinedGlyph(int face, int pixelSize, char32_t codePoint, int radius);
};

} // namespace Quellhorn::Engine
