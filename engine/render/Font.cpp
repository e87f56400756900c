/*
 * Rasterises a font once, stores its glyphs as sprites and looks them up by character. Default
 * loads on its first call and keeps the result, even a null one, so a failed load is not tried
 * again.
 */
#include "engine/render/Font.h"

#include "engine/Log.h"
#include "engine/render/Sprite.h"

#include <deque>
#include <fmt/format.h>

namespace Quellhorn::Engine {

const Font* Font::Default() {
    static const Font* font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 64);
    return font;
}

const Font* Font::Load(const std::string& path, int pixelSize) {
    // Growing a deque at its end leaves its elements in place, so pointers returned earlier stay
    // valid.
    static std::deque<Font> fonts;
    std::vector<GlyphImage> images;
    int lineHeight = 0;
    if (!RasteriseGlyphs(path, pixelSize, images, lineHeight))
        return nullptr;
    Font& font = fonts.emplace_back();
    font.height = static_cast<float>(lineHeight);
    // One slot for each code from 32 to 126; a character without a rasterised glyph keeps a null
    // sprite and no advance.
    font.glyphs.resize(95);
    for (const GlyphImage& glyph : images) {
        if (glyph.character < 32 || glyph.character > 126)
            continue;
        SpriteSettings settings;
        settings.pixelsPerUnit = static_cast<float>(lineHeight);
        settings.pivot = {0, 0};
        std::string name = fmt::format("font {} {} {}", path, pixelSize, static_cast<int>(glyph.character));
        Glyph& slot = font.glyphs[glyph.character - 32];
        // A glyph with an empty picture still moves the pen, so callers must expect a null sprite
        // beside a real advance.
        slot.sprite = glyph.image.empty() ? nullptr : SpriteLibrary::Add(name, glyph.image, settings);
        slot.advance = static_cast<float>(glyph.advance);
    }
    return &font;
}

const Font::Glyph* Font::Find(char32_t character) const {
    if (character < 32 || character > 126)
        return nullptr;
    return &glyphs[character - 32];
}

} // namespace Quellhorn::Engine
