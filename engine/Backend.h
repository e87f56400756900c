#pragma once

#include <string>

namespace Quellhorn::Engine {

class Engine;

// What the frame loop asks of a platform: its events, a real clock, drawing and pacing. The
// window backend talks to the operating system; the headless one has no window and a clock
// that the caller advances.
class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsHeadless() const = 0;
    // Delivers pending platform events (input, window, focus, quit) to the engine.
    virtual void PollEvents(Engine&) {}
    // Monotonic real seconds.
    virtual double RealSeconds() = 0;
    // Draws and presents the frame.
    virtual void Present(Engine&) {}
    // Writes the current frame as a PNG file; false (logged) when it can't.
    virtual bool Screenshot(Engine&, const std::string& path);
    // Sleeps so that frames start at most `targetFrameRate` times a second.
    virtual void Pace(double frameStartSeconds, int targetFrameRate);
};

} // namespace Quellhorn::Engine
