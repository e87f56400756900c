// Picture files through the window library's image loader: PNG in and out, SVG rasterised.
// None of this needs a display, so the headless backend uses it too.

#include "engine/Log.h"
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstring>

namespace Quellhorn::Engine {

namespace {

// Copies any surface into `image` as straight RGBA8 rows.
bool FromSurface(SDL_Surface* surface, Image& image) {
    // The loader may return any pixel format, palettes included; converting first lets whole rows
    // be copied as bytes. The caller keeps its own surface and frees it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    image = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // The surface's rows may be padded, so each one starts at y * pitch, while the image's rows
    // follow its own width.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image(0, y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * sizeof(Pixel));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace

// `image` is replaced only once the file has been decoded and converted; on failure it keeps its
// old content.
bool LoadImageFile(const std::string& path, Image& image) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        Log::Error("Could not read the picture {}: {}", path, IMG_GetError());
        return false;
    }
    bool ok = FromSurface(surface, image);
    SDL_FreeSurface(surface);
    return ok;
}

bool SaveImagePng(const Image& image, const std::string& path) {
    if (image.empty()) {
        Log::Error("Could not write {}: the picture is empty", path);
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must stay alive
    // until the surface is freed. SDL takes a pointer to non-const data, hence the cast; saving
    // only reads it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(image.pixels.data()), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Could not write {}: {}", path, SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        Log::Error("Could not write {}: {}", path, IMG_GetError());
    // Frees the surface alone; the borrowed pixels remain the image's.
    SDL_FreeSurface(surface);
    return ok;
}

bool RasteriseSvg(const std::string& path, float scale, Image& image, Vector2* naturalSize) {
    // The first read finds the drawing's own size; the second rasterises it at the scale asked.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Log::Error("Could not open the drawing {}: {}", path, SDL_GetError());
        return false;
    }
    SDL_Surface* natural = IMG_LoadSVG_RW(file);
    if (!natural) {
        SDL_RWclose(file);
        Log::Error("Could not read the drawing {}: {}", path, IMG_GetError());
        return false;
    }
    // Each side is rounded to the nearest pixel and kept at 1 or more, so a tiny scale still gives
    // a picture: 33x20 at 0.5 becomes 17x10.
    int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(natural->w) * scale)));
    int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(natural->h) * scale)));
    // Optional, and in the drawing's unscaled size. It is written before the second read, so it is
    // set even when that read fails.
    if (naturalSize)
        *naturalSize = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
    SDL_FreeSurface(natural);
    // The first read moved the stream on, so it is rewound. The SVG loaders leave the stream open,
    // which is why each way out from here on closes it once.
    SDL_RWseek(file, 0, RW_SEEK_SET);
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(file, width, height);
    SDL_RWclose(file);
    if (!sized) {
        Log::Error("Could not rasterise the drawing {}: {}", path, IMG_GetError());
        return false;
    }
    bool ok = FromSurface(sized, image);
    SDL_FreeSurface(sized);
    return ok;
}

} // namespace Quellhorn::Engine
