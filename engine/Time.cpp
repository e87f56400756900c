/*
 * Advances the game and real clocks once per frame from a measured delta, and resets them to their
 * starting state.
 */
#include "engine/Time.h"

#include <algorithm>

namespace Quellhorn::Engine {

float Time::deltaTime() {
    return static_cast<float>(fixedStepping ? fixedDelta : scaledDelta);
}

void Time::Reset() {
    scaledDelta = unscaledDelta = gameTime = realTime = fixedClock = 0;
    fixedDelta = 0.02;
    frames = 0;
    scale = 1;
    targetRate = -1;
    fixedStepping = false;
}

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frames;
    unscaledDelta = realDelta;
    realTime += realDelta;
    // The cap comes before the scale: a 2 s hitch at scale 0.5 moves game time by 1/6 s.
    scaledDelta = std::min(realDelta, maximumDeltaTime) * scale;
    gameTime += scaledDelta;
}

} // namespace Quellhorn::Engine
