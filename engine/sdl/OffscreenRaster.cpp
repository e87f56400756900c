/*
 * Draws a frame into memory: RasteriseFrame runs a FrameDrawer on a software renderer whose target
 * is a surface, then copies the surface into an Image, which WriteFramePng saves.
 */
#include "engine/sdl/OffscreenRaster.h"

#include "engine/Log.h"
#include "engine/sdl/FrameDrawer.h"

#include <SDL.h>
#include <cstring>

namespace Quellhorn::Engine {

bool RasteriseFrame(const DrawFrame& frame, Image& image) {
    if (frame.width <= 0 || frame.height <= 0) {
        Log::Error("Can't rasterise a frame of {}x{} pixels", frame.width, frame.height);
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Could not make an offscreen picture: {}", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("Could not make the software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    bool ok = true;
    {
        // The inner scope destroys the drawer and its textures before their renderer goes. The
        // flush carries out queued commands, so the surface holds the finished picture when it is
        // read.
        FrameDrawer drawer(renderer);
        ok = drawer.Draw(frame);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    image = Image(frame.width, frame.height);
    SDL_LockSurface(surface);
    // Rows are copied one by one because the surface's pitch may be longer than a row of pixels.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(&image(0, y), static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(frame.width) * sizeof(Pixel));
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (!ok)
        Log::Error("The offscreen frame could not be drawn whole");
    // After a failed draw call the image still holds whatever was drawn.
    return ok;
}

bool WriteFramePng(const DrawFrame& frame, const std::string& path) {
    Image image;
    return RasteriseFrame(frame, image) && SaveImagePng(image, path);
}

} // namespace Quellhorn::Engine
