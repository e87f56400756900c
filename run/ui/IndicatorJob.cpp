/*
 * Computes one floating number's scale, rise and viewport point from its age and its world point.
 * Execute turns the time since spawning into a share of the lifetime, samples the curve table with
 * it and projects the point through the camera matrix.
 */
#include "run/ui/IndicatorJob.h"

#include <cmath>

namespace Quellhorn::Core::UI {

void IndicatorJob::Execute(int index) const {
    // With a lifetime of 0.8 the factor is 1.25, so a number spawned at 10.0 has an age of 0.5 at
    // 10.4.
    const float age = (time - spawnTimes[index]) * invertedDuration;
    isFinished[index] = age >= 1 ? 1 : 0;
    const Engine::Vector2 curve = EvaluateCurve(age);
    const Engine::Vector2 viewport = GetViewport(index);
    scalePosition[index] = {curve.x * maxScale, curve.y * maxY, viewport.x, viewport.y};
}

Engine::Vector2 IndicatorJob::EvaluateCurve(float t) const {
    t = std::isnan(t) ? 1 : Engine::Mathf::Clamp01(t);
    const float u = t * (CURVE_SAMPLES - 1);
    const int i = static_cast<int>(std::floor(u));
    // At t = 0.5, u is 24.5 and samples 24 and 25 blend equally; at t = 1, i is 49 and `next` must
    // stay there, as the table has no entry 50.
    const int next = i + 1 < CURVE_SAMPLES ? i + 1 : CURVE_SAMPLES - 1;
    return Engine::Vector2::Lerp(scalePositionCurve[i], scalePositionCurve[next], u - static_cast<float>(i));
}

Engine::Vector2 IndicatorJob::GetViewport(int index) const {
    const Engine::Vector2 world = worldPositions[index];
    const Engine::Matrix4x4& m = viewProjMatrix;
    const float x = m(0, 0) * world.x + m(0, 1) * world.y + m(0, 3);
    const float y = m(1, 0) * world.x + m(1, 1) * world.y + m(1, 3);
    const float w = m(3, 0) * world.x + m(3, 1) * world.y + m(3, 3);
    // Dividing by w gives -1..1 across the view, which is mapped to 0..1, so the centre lands on
    // 0.5. The matrix's third column is left out because the points lie at z = 0.
    return {x / w * 0.5f + 0.5f, y / w * 0.5f + 0.5f};
}

} // namespace Quellhorn::Core::UI
