#pragma once

#include "engine/Math.h"

#include <cstdint>

namespace Quellhorn::Engine {

// The game's global random numbers. The core is integer-only xorshift128 seeded from a 32-bit
// seed through an integer mixing step, and every float is derived from it with exactly rounded
// operations, so a seed gives the same draws on every machine and replays can be rebuilt from a
// seed or a saved state. The global generator is for the main thread; jobs and systems that need
// their own stream use SeededRandom.
class Random {
public:
    // The whole generator state; never all zero.
    struct State {
        uint32_t x = 0, y = 0, z = 0, w = 0;
        bool operator==(const State&) const = default;
    };

    // Restarts the global generator from `seed`; any value, negative ones included, is valid.
    static void InitState(int32_t seed);
    // The global generator's state, to save and restore later.
    static State GetState();
    // Resumes the global generator from a saved state. An all-zero state, which would draw zeros
    // forever, is refused with a warning and replaced by the state of seed 0.
    static void SetState(State state);

    // A float in [0, 1]; both ends can come up.
    static float Value();
    // A float in [min, max], both ends included; the order of the ends does not matter.
    static float Range(float min, float max);
    // An int in [min, max): max is excluded. When max < min the range runs the other way, from min
    // down to just above max; when they are equal, min.
    static int Range(int min, int max);
    // A point inside or on the unit circle, uniformly spread.
    static Vector2 InsideUnitCircle();
    // A point on the unit sphere, uniformly spread.
    static Vector3 OnUnitSphere();
    // A point inside or on the unit sphere, uniformly spread.
    static Vector3 InsideUnitSphere();

    // The state that `seed` starts from.
    static State StateFromSeed(int32_t seed);
    // Advances `state` by one step and returns the 32 raw bits drawn.
    static uint32_t NextRaw(State& state);
    // Maps raw bits onto [0, 1]: the top 23 bits spread evenly, 0 giving 0 and all ones giving 1.
    static float UnitFromRaw(uint32_t raw);
};

// A private random stream from a seed, with the same core and helpers as Random. Copying one
// forks the stream: both copies then draw the same numbers.
class SeededRandom {
public:
    explicit SeededRandom(int32_t seed);

    // An int in [0, INT32_MAX).
    int32_t Next();
    // An int in [0, max); max <= 0 is an error and gives 0.
    int32_t Next(int32_t max);
    // An int in [min, max); max < min is an error and gives min.
    int32_t Next(int32_t min, int32_t max);
    // A double in [0, 1) with 53 random bits.
    double NextDouble();
    // A float in [0, 1) with 24 random bits.
    float NextFloat();

    // The same draws as the Random functions of the same names, from this stream.
    float Value();
    float Range(float min, float max);
    int Range(int min, int max);
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();

    // The stream's state, to save and restore later.
    Random::State GetState() const { return state; }
    // Resumes from a saved state (an all-zero state is replaced as in Random::SetState).
    void SetState(Random::State saved);

private:
    Random::State state;
};

} // namespace Quellhorn::Engine
