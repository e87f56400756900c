/*
 * Runs the game in an SDL window. Open makes the window, renderer and drawer and must succeed
 * before the other calls that use them; OpenDevices later adds input and sound. Each frame,
 * PollEvents feeds the input devices and Present draws the render system's lists, then passes the
 * window's drawn size to Screen for the next frame.
 */
#include "engine/sdl/SdlBackend.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/sdl/FrameDrawer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Quellhorn::Engine {

// Order matters: the input closes its controllers and the drawer frees its textures while SDL and
// the renderer still exist. The checks let this run after an Open that stopped halfway.
SdlBackend::~SdlBackend() {
    input.reset();
    drawer.reset();
    if (sdlRenderer)
        SDL_DestroyRenderer(sdlRenderer);
    if (sdlWindow)
        SDL_DestroyWindow(sdlWindow);
    if (initialised)
        SDL_Quit();
}

bool SdlBackend::Open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set at once, so the destructor shuts SDL down even if a later step fails.
    initialised = true;
    // Without a display the library falls back to drivers that draw nowhere; a window nobody can
    // see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) {
        error = std::string("only the '") + (driver ? driver : "none") + "' video driver could be started";
        return false;
    }
    sdlWindow = SDL_CreateWindow("Quellhorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdlWindow) {
        error = SDL_GetError();
        return false;
    }
    // Falls back to software drawing when no accelerated renderer can be made.
    sdlRenderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer)
        sdlRenderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        error = SDL_GetError();
        return false;
    }
    drawer = std::make_unique<FrameDrawer>(sdlRenderer);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer, &info) == 0)
        Log::Info("Drawing with the {} renderer", info.name);
    int width = 0, height = 0;
    // The output size is in drawn pixels, which on a high-density display can exceed the window's
    // size: a window of 540x960 may be drawn at 1080x1920.
    if (SDL_GetRendererOutputSize(sdlRenderer, &width, &height) == 0)
        Screen::SetSize(width, height);
    return true;
}

void SdlBackend::OpenDevices(Engine& engine) {
    if (!input) {
        input = std::make_unique<SdlInput>();
        input->Attach(engine.System<InputSystem>());
    }
    if (!audioOpened) {
        // Set before the attempt, so a missing sound device is tried and logged once, not every
        // frame.
        audioOpened = true;
        OpenSdlAudio(engine.System<AudioMixer>());
    }
}

void SdlBackend::PollEvents(Engine& engine) {
    // Makes sure `input` exists before it is dereferenced below.
    OpenDevices(engine);
    PumpSdlEvents(engine, *input);
}

void SdlBackend::ResizeWindow(int width, int height) {
    SDL_SetWindowSize(sdlWindow, width, height);
    // Read back rather than assumed, since the system may grant another size and drawn pixels can
    // differ from window units.
    int drawnWidth = 0, drawnHeight = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer, &drawnWidth, &drawnHeight) == 0)
        Screen::SetSize(drawnWidth, drawnHeight);
}

double SdlBackend::RealSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::Present(Engine& engine) {
    if (RenderSystem* system = engine.FindSystem<RenderSystem>()) {
        drawer->Draw(system->frame());
    } else {
        // Without a render system an empty frame still clears the window.
        DrawFrame empty;
        drawer->Draw(empty);
    }
    SDL_RenderPresent(sdlRenderer);
    // The next frame is built for the window's size now; a resize shows one frame late.
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer, &width, &height) == 0)
        Screen::SetSize(width, height);
}

bool SdlBackend::Screenshot(Engine& engine, const std::string& path) {
    // The frame is drawn again because the back buffer's content is not defined once it has been
    // presented. The read-back comes before any present for the same reason.
    const DrawFrame& frame = engine.System<RenderSystem>().BuildFrame();
    drawer->Draw(frame);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Could not make the screenshot {}: {}", path, SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0;
    if (!ok)
        Log::Error("Could not read the window back for {}: {}", path, SDL_GetError());
    else if (IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("Could not write the screenshot {}: {}", path, IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

std::unique_ptr<Backend> MakeWindowBackend(std::string& error) {
    auto backend = std::make_unique<SdlBackend>();
    // On failure the half-opened backend is destroyed here, which releases what Open had made, and
    // `error` carries the reason.
    if (!backend->Open(error))
        return nullptr;
    return backend;
}

} // namespace Quellhorn::Engine
