#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace Quellhorn::Engine {

class Engine;
class Gamepad;
class InputSystem;
class Keyboard;
class Mouse;
class Touchscreen;

// Maps the operating system's input events onto the engine's devices: keys by scancode, the
// mouse (never touch-synthesised moves), fingers (never mouse-synthesised touches), and every
// game controller as a gamepad that comes and goes with its device events. Positions become
// pixels from the bottom-left of the event's window. Rumble set on a gamepad reaches its
// controller with each motor clamped to 0 to 1 only here.
class SdlInput {
public:
    // Starts the game-controller subsystem (the events subsystem must already run).
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Connects the keyboard and mouse to `input`, and a touchscreen when the platform has one.
    void Attach(InputSystem& input);
    // Maps one event; false when it is not an input event.
    bool Handle(const SDL_Event& event);
    // The window size in pixels used when an event's window cannot be found (none is open).
    void SetFallbackWindowSize(int width, int height);

    // What a motor speed becomes for the controller: 0 to 65535, 0 for values that are not numbers.
    static uint16_t MotorLevel(float speed);

private:
    struct Pad {
        int32_t instance;
        SDL_GameController* controller;
        Gamepad* device;
        float axes[4];
    };
    void OpenController(int joystickIndex);
    void CloseController(int32_t instance);
    Pad* FindPad(int32_t instance);
    void WindowSize(uint32_t windowId, int& width, int& height) const;

    InputSystem* input = nullptr;
    Keyboard* keyboard = nullptr;
    Mouse* mouse = nullptr;
    Touchscreen* touchscreen = nullptr;
    std::vector<Pad> pads;
    int fallbackWidth = 540, fallbackHeight = 960;
};

// The window backend's event pump: input events go to `sdlInput`, quit and focus to the engine.
void PumpSdlEvents(Engine& engine, SdlInput& sdlInput);

} // namespace Quellhorn::Engine
