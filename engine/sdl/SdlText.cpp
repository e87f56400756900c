/*
 * Measures and rasterises glyphs through SDL_ttf and keeps the results in one process-wide state.
 * A face is opened first, and the index it returns is what the other calls look up; an index out
 * of range gives an empty answer. Measurements come from a font held open at the reference size,
 * masks from fonts opened per pixel size on demand. Code points below 128 go through flat tables,
 * and outline masks are computed from the plain glyph masks.
 */
#include "engine/sdl/SdlText.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

namespace Quellhorn::Engine {

namespace {

// Measurements are taken at this size and divided by it.
constexpr int ReferenceSize = 64;
// Glyph sizes are clamped to this, so a clamped size can index the row vectors directly.
constexpr int MaxPixelSize = 512;
// Code points below this are kept in rows per size as well as in the maps.
constexpr char32_t RowCodes = 128;

// The fonts are raw pointers with no destructor here: dropping a Face leaves them open, and
// TextState::Close is what closes them.
struct Face {
    std::string path;
    TTF_Font* reference = nullptr;
    FaceMetrics metrics;
    std::unordered_map<char32_t, float> advances;
    // A null entry records a size that failed to open.
    std::unordered_map<int, TTF_Font*> sized;
    // Keyed by pixel size in the high 32 bits and code point in the low 32. The map may rehash,
    // but each bitmap stays at its own heap address, which the rows and the callers' pointers rely
    // on.
    std::unordered_map<uint64_t, std::unique_ptr<GlyphBitmap>> glyphs;
    std::unordered_map<uint64_t, std::unique_ptr<GlyphBitmap>> outlines;
    // The masks of the first code points per pixel size (and, for outlines, the radius last
    // asked at that size), found by two reads: a growing number asks for new sizes every frame.
    struct Row {
        // Requested radii are at least 1, so 0 matches no request and a new row is set up on first
        // use.
        int radius = 0;
        // Borrowed from the maps above; null means not looked up yet.
        std::array<const GlyphBitmap*, RowCodes> masks{};
    };
    std::vector<std::unique_ptr<Row>> glyphRows;
    std::vector<std::unique_ptr<Row>> outlineRows;
    // The advances of the first code points and the kernings of their pairs, kept once asked
    // (unknown is NaN): a label that lays itself out anew on every change (a kill counter, a
    // timer) asks for every letter and pair each time, and the font library has no cache of its
    // own for kernings.
    struct Measures {
        std::array<float, RowCodes> advances;
        // Indexed by left * 128 + right.
        std::array<float, RowCodes * RowCodes> kernings;
        Measures() {
            advances.fill(std::numeric_limits<float>::quiet_NaN());
            kernings.fill(std::numeric_limits<float>::quiet_NaN());
        }
    };
    // Held on the heap, so moving a Face when the face list grows does not copy over 16,000
    // floats.
    std::unique_ptr<Measures> firstMeasures = std::make_unique<Measures>();
};

// The row of `rows` for `pixelSize` (1 to 512), made on first use.
Face::Row& RowAt(std::vector<std::unique_ptr<Face::Row>>& rows, int pixelSize) {
    // One slot more than the largest size, so that 512 itself is a valid index; slot 0 stays
    // unused.
    if (rows.empty())
        rows.resize(MaxPixelSize + 1);
    std::unique_ptr<Face::Row>& row = rows[static_cast<size_t>(pixelSize)];
    if (!row)
        row = std::make_unique<Face::Row>();
    return *row;
}

// An advance of 32 at the reference size of 64 becomes 0.5 per pixel of font size. A failed query
// measures as 0.
float MeasureAdvance(TTF_Font* font, char32_t codePoint) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        advance = 0;
    return static_cast<float>(advance) / ReferenceSize;
}

struct TextState {
    bool initialised = false;
    std::vector<Face> faces;

    ~TextState() { Close(); }
    void Close() {
        for (Face& face : faces) {
            // Fonts have to be closed while the library is still running, hence before TTF_Quit.
            for (auto& [size, font] : face.sized)
                TTF_CloseFont(font);
            if (face.reference)
                TTF_CloseFont(face.reference);
        }
        faces.clear();
        if (initialised)
            TTF_Quit();
        initialised = false;
    }
};

TextState& State() {
    static TextState state;
    return state;
}

// The pointer leads into the face vector, so opening another face can invalidate it; look it up
// anew in each call instead of keeping it.
Face* FaceAt(int face) {
    TextState& state = State();
    if (face < 0 || face >= static_cast<int>(state.faces.size()))
        return nullptr;
    return &state.faces[static_cast<size_t>(face)];
}

TTF_Font* SizedFont(Face& face, int pixelSize) {
    auto found = face.sized.find(pixelSize);
    if (found != face.sized.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(face.path.c_str(), pixelSize);
    if (!font)
        Log::Error("Can't open the font {} at {} px: {}", face.path, pixelSize, TTF_GetError());
    // A failed open is stored too, so the error is logged once per size and not on every glyph.
    face.sized.emplace(pixelSize, font);
    return font;
}

// Fills `outline` with `glyph` drawn at the eight offsets `radius` pixels around its place; a
// copy at a fractional offset reads the mask between texels, as a filtered draw of it would.
void Ring(const GlyphBitmap& glyph, int radius, GlyphBitmap& outline) {
    // The mask grows by the radius on every side: a 10 by 12 glyph with radius 2 gives 14 by 16,
    // with its corner 2 further left and 2 higher.
    outline.width = glyph.width + 2 * radius;
    outline.height = glyph.height + 2 * radius;
    outline.left = glyph.left - radius;
    outline.top = glyph.top + radius;
    outline.alpha.assign(static_cast<size_t>(outline.width) * static_cast<size_t>(outline.height), 0);
    // Reads past the edge count as uncovered, since shifted copies reach outside the glyph's mask.
    auto texel = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height)
            return 0;
        return glyph.alpha[static_cast<size_t>(y * glyph.width + x)] / 255.0f;
    };
    // Blends the four nearest texels: x = 2.25 takes 0.75 of column 2 and 0.25 of column 3.
    // Flooring keeps this right below zero, where a plain cast would round -0.5 to 0 instead of
    // -1.
    auto sample = [&](float x, float y) {
        float fx = std::floor(x), fy = std::floor(y);
        float tx = x - fx, ty = y - fy;
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float top = texel(ix, iy) * (1 - tx) + texel(ix + 1, iy) * tx;
        float bottom = texel(ix, iy + 1) * (1 - tx) + texel(ix + 1, iy + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    };
    // The factor is one over the square root of two, which puts the diagonal copies at the same
    // distance as the straight ones; radius 2 moves them about 1.41 each way.
    const float r = static_cast<float>(radius), d = r * 0.70710677f;
    const float offsets[8][2] = {{r, 0}, {-r, 0}, {0, r}, {0, -r}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (int y = 0; y < outline.height; ++y)
        for (int x = 0; x < outline.width; ++x) {
            // Multiplies what each copy leaves uncovered: two copies of half coverage leave 0.25,
            // so the pixel gets 0.75, stored as 191.
            float uncovered = 1;
            for (const auto& offset : offsets)
                uncovered *= 1 - sample(static_cast<float>(x - radius) - offset[0],
                                        static_cast<float>(y - radius) - offset[1]);
            outline.alpha[static_cast<size_t>(y * outline.width + x)] =
                static_cast<uint8_t>(std::lround((1 - uncovered) * 255.0f));
        }
}

} // namespace

// Paths are compared as text, so two spellings of one file open two faces. Failures are not
// remembered, and a later call tries again.
int SdlText::OpenFace(const std::string& path) {
    TextState& state = State();
    for (size_t i = 0; i < state.faces.size(); ++i)
        if (state.faces[i].path == path)
            return static_cast<int>(i);
    if (!state.initialised) {
        if (TTF_Init() != 0) {
            Log::Error("The font library did not start: {}", TTF_GetError());
            return -1;
        }
        state.initialised = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), ReferenceSize);
    if (!font) {
        Log::Error("Can't open the font {}: {}", path, TTF_GetError());
        return -1;
    }
    Face face;
    face.path = path;
    face.reference = font;
    face.metrics.ascent = static_cast<float>(TTF_FontAscent(font)) / ReferenceSize;
    // SDL_ttf reports the descent as negative below the baseline; -16 at the reference size
    // becomes 0.25.
    face.metrics.descent = static_cast<float>(-TTF_FontDescent(font)) / ReferenceSize;
    face.metrics.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) / ReferenceSize;
    state.faces.push_back(std::move(face));
    return static_cast<int>(state.faces.size() - 1);
}

FaceMetrics SdlText::Metrics(int face) {
    Face* found = FaceAt(face);
    return found ? found->metrics : FaceMetrics{};
}

float SdlText::Advance(int face, char32_t codePoint) {
    Face* found = FaceAt(face);
    if (!found)
        return 0;
    if (codePoint < RowCodes) {
        float& kept = found->firstMeasures->advances[codePoint];
        // NaN marks an unasked entry because 0 is a valid advance and has to count as kept.
        if (std::isnan(kept))
            kept = MeasureAdvance(found->reference, codePoint);
        return kept;
    }
    auto cached = found->advances.find(codePoint);
    if (cached != found->advances.end())
        return cached->second;
    float value = MeasureAdvance(found->reference, codePoint);
    found->advances.emplace(codePoint, value);
    return value;
}

float SdlText::Kerning(int face, char32_t left, char32_t right) {
    Face* found = FaceAt(face);
    if (!found)
        return 0;
    auto measure = [&] {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(found->reference, left, right)) /
               ReferenceSize;
    };
    // Pairs outside the table are measured on every call.
    if (left >= RowCodes || right >= RowCodes)
        return measure();
    // For 'A' (65) before 'V' (86) the index is 65 * 128 + 86 = 8406.
    float& kept = found->firstMeasures->kernings[left * RowCodes + right];
    if (std::isnan(kept))
        kept = measure();
    return kept;
}

bool SdlText::HasGlyph(int face, char32_t codePoint) {
    Face* found = FaceAt(face);
    return found && TTF_GlyphIsProvided32(found->reference, codePoint) != 0;
}

const GlyphBitmap* SdlText::Glyph(int face, int pixelSize, char32_t codePoint) {
    Face* found = FaceAt(face);
    if (!found)
        return nullptr;
    // Clamping comes before any lookup: 0 becomes 1 and 600 becomes 512, sharing the mask of that
    // size and keeping the row index in range.
    pixelSize = pixelSize < 1 ? 1 : (pixelSize > MaxPixelSize ? MaxPixelSize : pixelSize);
    const bool inRow = codePoint < RowCodes;
    if (inRow && !found->glyphRows.empty())
        if (const std::unique_ptr<Face::Row>& row = found->glyphRows[static_cast<size_t>(pixelSize)];
            row && row->masks[codePoint])
            return row->masks[codePoint];
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
    auto cached = found->glyphs.find(key);
    if (cached != found->glyphs.end()) {
        if (inRow)
            RowAt(found->glyphRows, pixelSize).masks[codePoint] = cached->second.get();
        return cached->second.get();
    }
    auto bitmap = std::make_unique<GlyphBitmap>();
    // If opening or rendering fails, the bitmap stays 0 by 0 and is cached like any other, so the
    // caller gets an empty mask, not null, and no retry follows.
    if (TTF_Font* font = SizedFont(*found, pixelSize)) {
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
        // This format fixes the byte order in memory as R, G, B, A, so the coverage is byte 3 of
        // each pixel on any platform.
        SDL_Surface* surface =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (surface) {
            bitmap->width = surface->w;
            bitmap->height = surface->h;
            bitmap->alpha.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                // Rows are stepped by pitch because a surface may pad them beyond width * 4 bytes.
                const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
                for (int x = 0; x < surface->w; ++x)
                    bitmap->alpha[static_cast<size_t>(y * surface->w + x)] = row[x * 4 + 3];
            }
            SDL_UnlockSurface(surface);
            // The rendered surface spans the font's whole height with the baseline at its ascent
            // and the pen at its left edge, whatever the glyph's own box is.
            bitmap->left = 0;
            bitmap->top = TTF_FontAscent(font);
            SDL_FreeSurface(surface);
        }
        if (rendered)
            SDL_FreeSurface(rendered);
    }
    const GlyphBitmap* result = bitmap.get();
    found->glyphs.emplace(key, std::move(bitmap));
    if (inRow)
        RowAt(found->glyphRows, pixelSize).masks[codePoint] = result;
    return result;
}

const GlyphBitmap* SdlText::OutlinedGlyph(int face, int pixelSize, char32_t codePoint, int radius) {
    Face* found = FaceAt(face);
    if (!found)
        return nullptr;
    pixelSize = pixelSize < 1 ? 1 : (pixelSize > MaxPixelSize ? MaxPixelSize : pixelSize);
    radius = radius < 1 ? 1 : (radius > 64 ? 64 : radius);
    const bool inRow = codePoint < RowCodes;
    if (inRow && !found->outlineRows.empty())
        if (const std::unique_ptr<Face::Row>& row = found->outlineRows[static_cast<size_t>(pixelSize)];
            row && row->radius == radius && row->masks[codePoint])
            return row->masks[codePoint];
    // The clamped ranges keep the parts apart: sizes up to 512 fit below bit 48, where the radius
    // starts.
    uint64_t key =
        (static_cast<uint64_t>(radius) << 48) | (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
    const GlyphBitmap* result = nullptr;
    if (auto cached = found->outlines.find(key); cached != found->outlines.end())
        result = cached->second.get();
    else {
        auto bitmap = std::make_unique<GlyphBitmap>();
        const GlyphBitmap* glyph = Glyph(face, pixelSize, codePoint);
        // An empty glyph gives an empty outline, which is cached as well.
        if (glyph && glyph->width > 0 && glyph->height > 0)
            Ring(*glyph, radius, *bitmap);
        result = bitmap.get();
        found->outlines.emplace(key, std::move(bitmap));
    }
    if (inRow) {
        // The row holds one radius per size: another one asked at this size starts it afresh.
        Face::Row& row = RowAt(found->outlineRows, pixelSize);
        // Old pointers belong to another radius and must go. No mask is lost, as the map still
        // owns them; switching radii at one size just costs map lookups.
        if (row.radius != radius) {
            row.radius = radius;
            row.masks.fill(nullptr);
        }
        row.masks[codePoint] = result;
    }
    return result;
}

} // namespace Quellhorn::Engine
