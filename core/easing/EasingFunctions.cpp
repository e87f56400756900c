/*
 * Computes each easing curve as a closed formula in one float and finds a curve by its number.
 * Many of the Out curves are the matching In shape turned around, 1 - In(1 - t), and the curves
 * split at t = 0.5 squeeze one shape into each half so that both halves meet at 0.5. `ApplyEasing`
 * checks the number before it calls through `Functions`; other code can take a pointer from that
 * table and call it directly.
 */
#include "core/easing/EasingFunctions.h"

#include <cmath>

namespace Quellhorn::Core::Easing {

namespace {

constexpr float Pi = 3.1415927f;
// 13π/2: the fixed frequency of the Elastic curves.
constexpr float ElasticFrequency = 20.420353f;

// Sine, cosine and powers of two are taken in double precision on the float argument and rounded
// back, so every machine rounds the same way whatever its float library does.
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Pow2(float x) {
    return static_cast<float>(std::pow(2.0, static_cast<double>(x)));
}

} // namespace

float EasingFunctions::Linear(float t) {
    return t;
}
float EasingFunctions::QuadIn(float t) {
    return t * t;
}
float EasingFunctions::QuadOut(float t) {
    return -(t * (t - 2));
}
float EasingFunctions::QuadOutIn(float t) {
    if (t < 0.5f)
        return 2 * t * t;
    // Joins the first half without a jump: at t = 0.5 this gives -0.5 + 2 - 1 = 0.5, the same as 2
    // * 0.25.
    return (-2 * t * t) + (4 * t) - 1;
}
float EasingFunctions::CubicIn(float t) {
    return t * t * t;
}
float EasingFunctions::CubicOut(float t) {
    float f = t - 1;
    return f * f * f + 1;
}
float EasingFunctions::CubicInOut(float t) {
    if (t < 0.5f)
        return 4 * t * t * t;
    // Runs from -1 at t = 0.5 to 0 at t = 1, so the result goes from 0.5 * -1 + 1 = 0.5 up to 1.
    float f = (2 * t) - 2;
    return 0.5f * f * f * f + 1;
}
float EasingFunctions::QuartIn(float t) {
    return t * t * t * t;
}
float EasingFunctions::QuartOut(float t) {
    float f = t - 1;
    // The last factor is 1 - t, not f, because an even power loses the sign: at t = 0 this is -1 *
    // 1 + 1 = 0.
    return f * f * f * (1 - t) + 1;
}
float EasingFunctions::QuartInOut(float t) {
    if (t < 0.5f)
        return 8 * t * t * t * t;
    float f = t - 1;
    return -8 * f * f * f * f + 1;
}
float EasingFunctions::QuintIn(float t) {
    return t * t * t * t * t;
}
float EasingFunctions::QuintOut(float t) {
    float f = t - 1;
    return f * f * f * f * f + 1;
}
float EasingFunctions::QuintInOut(float t) {
    if (t < 0.5f)
        return 16 * t * t * t * t * t;
    float f = (2 * t) - 2;
    return 0.5f * f * f * f * f * f + 1;
}
float EasingFunctions::SineIn(float t) {
    return Sin((t - 1) * Pi * 0.5f) + 1;
}
float EasingFunctions::SineOut(float t) {
    return Sin(t * Pi * 0.5f);
}
float EasingFunctions::SineInOut(float t) {
    return 0.5f * (1 - Cos(t * Pi));
}
float EasingFunctions::CircIn(float t) {
    // Needs t between -1 and 1; past that the root of a negative number gives NaN.
    return 1 - std::sqrt(1 - (t * t));
}
float EasingFunctions::CircOut(float t) {
    return std::sqrt((2 - t) * t);
}
float EasingFunctions::CircInOut(float t) {
    if (t < 0.5f)
        return 0.5f * (1 - std::sqrt(1 - 4 * (t * t)));
    return 0.5f * (std::sqrt(-((2 * t) - 3) * ((2 * t) - 1)) + 1);
}
float EasingFunctions::ExpoIn(float t) {
    // The power alone never reaches 0: at t = 0 it is 2^-10, about 0.001, so the start is returned
    // as it is.
    return Approximately(t, 0) ? t : Pow2(10 * (t - 1));
}
float EasingFunctions::ExpoOut(float t) {
    // The same gap at the other end: 1 - 2^-10 is about 0.999, so a tween would stop just short of
    // its target.
    return Approximately(t, 1) ? t : 1 - Pow2(-10 * t);
}
float EasingFunctions::ExpoInOut(float t) {
    if (Approximately(t, 0) || Approximately(t, 1))
        return t;
    if (t < 0.5f)
        return 0.5f * Pow2((20 * t) - 10);
    return -0.5f * Pow2(10 - (20 * t)) + 1;
}
float EasingFunctions::ElasticIn(float t) {
    // Needs no special case at the ends: the sine is 0 at t = 0, and at t = 1 the sine of 13π/2 is
    // 1 and the power is 1.
    return Sin(ElasticFrequency * t) * Pow2(10 * (t - 1));
}
float EasingFunctions::ElasticOut(float t) {
    return Sin(-ElasticFrequency * (t + 1)) * Pow2(-10 * t) + 1;
}
float EasingFunctions::ElasticInOut(float t) {
    float f = (2 * t) - 1;
    if (t < 0.5f)
        return 0.5f * Sin(ElasticFrequency * (2 * t)) * Pow2(10 * f);
    return 0.5f * (Sin(-ElasticFrequency * (f + 1)) * Pow2(-10 * f) + 2);
}
float EasingFunctions::BackIn(float t) {
    // Dips below 0 before rising: t = 0.5 gives 0.125 - 0.5 = -0.375.
    return t * t * t - t * Sin(t * Pi);
}
float EasingFunctions::BackOut(float t) {
    float f = 1 - t;
    return 1 - (f * f * f - f * Sin(f * Pi));
}
float EasingFunctions::BackInOut(float t) {
    if (t < 0.5f) {
        float f = 2 * t;
        return 0.5f * (f * f * f - f * Sin(f * Pi));
    }
    float f = 1 - ((2 * t) - 1);
    return 0.5f * (1 - (f * f * f - f * Sin(f * Pi))) + 0.5f;
}
float EasingFunctions::BounceIn(float t) {
    return 1 - BounceOut(1 - t);
}
// Four parabolas joined where each reaches about 1, the moments of impact. Between them the value
// dips less each time: to 0.7 near t = 0.545, 0.91 near 0.814 and 0.973 at 0.95. Changing one
// coefficient or limit opens a jump at a join.
float EasingFunctions::BounceOut(float t) {
    if (t < 0.36363637f)
        return (121 * t * t) / 16.0f;
    if (t < 0.72727275f)
        return (9.075f * t * t) - (9.9f * t) + 3.4f;
    if (t < 0.9f)
        return (12.066482f * t * t) - (19.635458f * t) + 8.898061f;
    return (10.8f * t * t) - (20.52f * t) + 10.72f;
}
float EasingFunctions::BounceInOut(float t) {
    if (t < 0.5f)
        return 0.5f * BounceIn(t * 2);
    return 0.5f * BounceOut(t * 2 - 1) + 0.5f;
}

float EasingFunctions::ApplyEasing(float t, EasingType type) {
    auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= Count)
        return t;
    // The range check above must come first, since indexing the array checks nothing itself.
    return Functions[static_cast<size_t>(index)](t);
}

bool EasingFunctions::Approximately(float a, float b) {
    return std::fabs(a - b) < 0.00001f;
}

// The position in this list is the curve's number, so index 3 gives `QuadOutIn`. Keep the order in
// step with `EasingType`: swapped entries still compile, and a missing one would leave a null
// pointer at the end.
constinit const std::array<EasingFunction, EasingFunctions::Count> EasingFunctions::Functions = {
    &Linear,       &QuadIn,     &QuadOut,   &QuadOutIn, &CubicIn,    &CubicOut,  &CubicInOut,  &QuartIn,
    &QuartOut,     &QuartInOut, &QuintIn,   &QuintOut,  &QuintInOut, &SineIn,    &SineOut,     &SineInOut,
    &CircIn,       &CircOut,    &CircInOut, &ExpoIn,    &ExpoOut,    &ExpoInOut, &ElasticIn,   &ElasticOut,
    &ElasticInOut, &BackIn,     &BackOut,   &BackInOut, &BounceIn,   &BounceOut, &BounceInOut,
};

} // namespace Quellhorn::Core::Easing
