#include "engine/sdl/SdlBackend.h"

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputSystem.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/WindowBackend.h"

#include <SDL.h>

namespace Quellhorn::Engine {

SdlBackend::~SdlBackend() {
    input.reset();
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
    initialised = true;
    sdlWindow = SDL_CreateWindow("Quellhorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdlWindow) {
        error = SDL_GetError();
        return false;
    }
    sdlRenderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer)
        sdlRenderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void SdlBackend::OpenDevices(Engine& engine) {
    if (!input) {
        input = std::make_unique<SdlInput>();
        input->Attach(engine.System<InputSystem>());
    }
    if (!audioOpened) {
        audioOpened = true;
        OpenSdlAudio(engine.System<AudioMixer>());
    }
}

void SdlBackend::PollEvents(Engine& engine) {
    OpenDevices(engine);
    PumpSdlEvents(engine, *input);
}

double SdlBackend::RealSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::Present(Engine&) {
    SDL_SetRenderDrawColor(sdlRenderer, 18, 20, 28, 255);
    SDL_RenderClear(sdlRenderer);
    SDL_RenderPresent(sdlRenderer);
}

std::unique_ptr<Backend> MakeWindowBackend(std::string& error) {
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->Open(error))
        return nullptr;
    return backend;
}

} // namespace Quellhorn::Engine
