#pragma once

#include "engine/Math.h"

#include <array>
#include <cstdint>

namespace Quellhorn::Core::UI {

// The scale, rise and viewport point of one number: (scale, rise in canvas units, u, v).
using ScalePosition = std::array<float, 4>;

// The animation of every live number in one frame, run in parallel over the numbers' indices.
// It reads only plain arrays (views lent by `WorldSpaceTextManager`, valid while the job runs)
// and writes only the entries of its own index, so batches never touch each other's data.
struct IndicatorJob {
    // The number of samples in the curve table.
    static constexpr int CURVE_SAMPLES = 50;

    // Read-only: (scale, rise) samples of the curves at t = i / 49.
    const Engine::Vector2* scalePositionCurve = nullptr;
    // Read-only, one entry per number: game seconds of creation and the world point.
    const float* spawnTimes = nullptr;
    const Engine::Vector2* worldPositions = nullptr;
    // The camera's projection times its world-to-camera matrix, this frame.
    Engine::Matrix4x4 viewProjMatrix;
    // 1 / lifetime in game seconds.
    float invertedDuration = 0;
    // Game seconds now.
    float time = 0;
    // Rise in canvas units and scale at curve value 1.
    float maxY = 0;
    float maxScale = 0;
    // Write-only, one entry per number.
    ScalePosition* scalePosition = nullptr;
    // 1 once the number's lifetime is over, else 0.
    uint8_t* isFinished = nullptr;

    // Animates number `index`.
    void Execute(int index) const;
    // The blended (scale, rise) samples at normalised time `t`, clamped to [0, 1]; NaN reads as 1.
    Engine::Vector2 EvaluateCurve(float t) const;
    // Number `index`'s world point as a viewport point (0..1 across the camera's view).
    Engine::Vector2 GetViewport(int index) const;
};

} // namespace Quellhorn::Core::UI
