#pragma once

#include "engine/Backend.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace Quellhorn::Engine {

class SdlInput;
class FrameDrawer;

// The window backend: one SDL window with its renderer, the operating system's events and a
// real clock.
class SdlBackend : public Backend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    // Opens the window; false (with `error` filled) when no display is available.
    bool Open(std::string& error);

    const char* Name() const override { return "window"; }
    bool IsHeadless() const override { return false; }
    void PollEvents(Engine& engine) override;
    // Connects the input devices (gamepads already plugged in among them) and opens the sound
    // device, once: before the first scene is built, or else with the first frame.
    void OpenDevices(Engine& engine);
    double RealSeconds() override;
    // Draws the render system's lists for this frame and shows them.
    void Present(Engine& engine) override;
    // Draws the current frame again and reads it back from the window into a PNG.
    bool Screenshot(Engine& engine, const std::string& path) override;

    // Resizes the window to `width` x `height` pixels, as a player dragging its edges would; the
    // next frame is laid out and drawn at the size the window then has.
    void ResizeWindow(int width, int height);

    SDL_Window* window() const { return sdlWindow; }
    SDL_Renderer* renderer() const { return sdlRenderer; }

private:
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<FrameDrawer> drawer;
    bool initialised = false;
    std::unique_ptr<SdlInput> input;
    bool audioOpened = false;
};

} // namespace Quellhorn::Engine
