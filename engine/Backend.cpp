/*
 * Fallbacks a backend may override: a screenshot that fails with a logged error, and frame pacing
 * by sleep.
 */
#include "engine/Backend.h"

#include "engine/Log.h"

#include <chrono>
#include <thread>

namespace Quellhorn::Engine {

bool Backend::Screenshot(Engine&, const std::string& path) {
    Log::Error("The {} backend can't write the screenshot {}", Name(), path);
    return false;
}

void Backend::Pace(double frameStartSeconds, int targetFrameRate) {
    if (targetFrameRate <= 0)
        return;
    // At 50 frames a second, a frame that took 5 ms waits about 15 ms.
    double wait = frameStartSeconds + 1.0 / targetFrameRate - RealSeconds();
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace Quellhorn::Engine
