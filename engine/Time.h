#pragma once

#include <cstdint>

namespace Quellhorn::Engine {

// The frame clocks. Game time is the frame's real delta, capped at `maximumDeltaTime`, times
// `timeScale`; real (unscaled) time is the frame's delta as it came. Both are constant within a
// frame; inside a fixed step `deltaTime` reads `fixedDeltaTime`. Seconds throughout.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta); }
    // Game seconds since the engine started.
    static float time() { return static_cast<float>(gameTime); }
    static double timeAsDouble() { return gameTime; }
    static float unscaledTime() { return static_cast<float>(realTime); }
    static double unscaledTimeAsDouble() { return realTime; }
    static float realtimeSinceStartup() { return static_cast<float>(realTime); }
    static float fixedDeltaTime() { return static_cast<float>(fixedDelta); }
    static float fixedTime() { return static_cast<float>(fixedClock); }
    // Frames begun since the engine started; the first frame is 1.
    static int64_t frameCount() { return frames; }
    static float timeScale() { return scale; }
    // A negative scale is taken as 0.
    static void SetTimeScale(float value) { scale = value < 0 ? 0 : value; }
    static int targetFrameRate() { return targetRate; }
    // Frames per second the window backend paces to; 0 or less means as fast as possible.
    static void SetTargetFrameRate(int value) { targetRate = value; }
    static void SetFixedDeltaTime(float value) { fixedDelta = value > 0 ? value : 0.02; }
    static constexpr double maximumDeltaTime = 1.0 / 3.0;
    static bool inFixedStep() { return fixedStepping; }

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(double realDelta);

    static inline double scaledDelta = 0, unscaledDelta = 0, gameTime = 0, realTime = 0;
    static inline double fixedDelta = 0.02, fixedClock = 0;
    static inline int64_t frames = 0;
    static inline float scale = 1;
    static inline int targetRate = -1;
    static inline bool fixedStepping = false;
};

} // namespace Quellhorn::Engine
