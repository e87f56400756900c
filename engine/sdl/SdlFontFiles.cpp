// Glyphs through the window library's TrueType renderer. No display is needed, so headless
// runs measure and draw text exactly as the window does.

#include "engine/Log.h"
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstring>

namespace Quellhorn::Engine {

// Appends one entry per character from 32 to 126, 95 in all, to `glyphs` without clearing it. On
// failure nothing has been appended and `lineHeight` is unchanged.
bool RasteriseGlyphs(const std::string& fontPath, int pixelSize, std::vector<GlyphImage>& glyphs,
                     int& lineHeight) {
    // The check keeps repeated calls from starting the library again; it stays running afterwards.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("The font renderer could not start: {}", TTF_GetError());
        return false;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (!font) {
        Log::Error("Could not read the font {}: {}", fontPath, TTF_GetError());
        return false;
    }
    lineHeight = TTF_FontHeight(font);
    for (char32_t c = 32; c <= 126; ++c) {
        GlyphImage glyph;
        glyph.character = c;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance);
        glyph.advance = advance;
        // A space needs only its advance. The others are drawn in white with the letter's shape in
        // alpha, so multiplying by a colour gives exactly that colour.
        SDL_Surface* rendered =
            c == ' ' ? nullptr
                     : TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), {255, 255, 255, 255});
        if (rendered) {
            // The conversion fixes the byte order to the one Pixel rows are copied in.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(rendered);
            if (rgba) {
                glyph.image = Image(rgba->w, rgba->h);
                SDL_LockSurface(rgba);
                for (int y = 0; y < rgba->h; ++y)
                    std::memcpy(&glyph.image(0, y),
                                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                                static_cast<size_t>(rgba->w) * sizeof(Pixel));
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
        }
        // A character that could not be drawn is still added, with its advance and an empty image,
        // so the sequence has no gaps.
        glyphs.push_back(std::move(glyph));
    }
    TTF_CloseFont(font);
    return true;
}

} // namespace Quellhorn::Engine
