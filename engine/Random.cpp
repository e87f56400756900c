/*
 * Draws random numbers by stepping a four-word integer state and mapping its raw bits to floats,
 * ints and points. The helpers in the unnamed namespace take the state by reference, so Random
 * passes the global one and SeededRandom its own, and equal states give equal draws. Checked keeps
 * the all-zero state out when a saved one is restored. Nothing here locks, so two threads must not
 * draw from one state at once. Changing how many raw numbers a helper takes, or their order,
 * changes what existing seeds produce.
 */
#include "engine/Random.h"

#include "engine/Log.h"

#include <chrono>
#include <cmath>

namespace Quellhorn::Engine {

namespace {

// Being odd, its multiples by 1 to 4 stay distinct modulo 2^32, which StateFromSeed relies on.
constexpr uint32_t Golden = 0x9E3779B9u;

// A bijective 32-bit finaliser: neighbouring seeds give unrelated states.
uint32_t Mix(uint32_t z) {
    // Each xor-shift can be undone, and so can multiplying by an odd constant modulo 2^32. An even
    // constant would make different inputs collide.
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

Random::State Checked(Random::State state) {
    if (state == Random::State{}) {
        Log::Warning("Refusing an all-zero random state; using the state of seed 0");
        return Random::StateFromSeed(0);
    }
    return state;
}

float Value(Random::State& state) {
    return Random::UnitFromRaw(Random::NextRaw(state));
}

float Range(Random::State& state, float min, float max) {
    float t = Value(state);
    // This form reaches both ends exactly and cannot overflow for any pair of finite ends.
    float result = (1.0f - t) * min + t * max;
    // Rounding in the two products and their sum can land just past an end. Sorting the ends lets
    // `min` be the larger one.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

int Range(Random::State& state, int min, int max) {
    // Widened first, because the distance from INT_MIN to INT_MAX does not fit an int.
    int64_t span = static_cast<int64_t>(max) - min;
    if (span == 0)
        return min;
    // With min 5 and max 2 the width is 3, the offset is 0 to 2, and the results are 5, 4 or 3.
    uint64_t width = static_cast<uint64_t>(span > 0 ? span : -span);
    // Multiply-shift maps the 32 raw bits onto [0, width) without a division.
    int64_t offset = static_cast<int64_t>((Random::NextRaw(state) * width) >> 32);
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

float Signed(Random::State& state) {
    return Value(state) * 2.0f - 1.0f;
}

Vector2 InsideUnitCircle(Random::State& state) {
    // Rejection from the square keeps to + - * only, which round the same everywhere; sin and cos don't.
    for (;;) {
        // Braces evaluate left to right, so x always gets the first draw; function arguments would
        // leave that order open.
        Vector2 p{Signed(state), Signed(state)};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector3 InsideUnitSphere(Random::State& state) {
    for (;;) {
        // About 52% of the cube's points fall inside the sphere, so the number of draws taken
        // varies from call to call.
        Vector3 p{Signed(state), Signed(state), Signed(state)};
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector3 OnUnitSphere(Random::State& state) {
    for (;;) {
        Vector3 p = InsideUnitSphere(state);
        float squared = p.SqrMagnitude();
        // Points very near the centre have a poorly defined direction.
        if (squared > 1e-4f)
            return p / std::sqrt(squared);
    }
}

Random::State& GlobalState() {
    static Random::State state = [] {
        // Until InitState or SetState is called, the stream starts from the clock and differs
        // between runs.
        auto now = std::chrono::system_clock::now().time_since_epoch().count();
        return Random::StateFromSeed(static_cast<int32_t>(Mix(static_cast<uint32_t>(now ^ (now >> 32)))));
    }();
    return state;
}

} // namespace

Random::State Random::StateFromSeed(int32_t seed) {
    // Four distinct inputs to a bijection: at most one word can be zero, so the state never is.
    uint32_t base = static_cast<uint32_t>(seed);
    return {Mix(base + Golden), Mix(base + 2 * Golden), Mix(base + 3 * Golden), Mix(base + 4 * Golden)};
}

uint32_t Random::NextRaw(State& state) {
    uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    // `w` still holds its old value on the right, already copied into `z`. From {1, 0, 0, 0}, `t`
    // is 2049 and the new `w` is 2049 ^ 8 = 2057.
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

float Random::UnitFromRaw(uint32_t raw) {
    constexpr uint32_t Top = (1u << 23) - 1;
    // Both operands are exact in a float and the division rounds correctly, so all ones gives 1.
    return static_cast<float>(raw >> 9) / static_cast<float>(Top);
}

void Random::InitState(int32_t seed) {
    GlobalState() = StateFromSeed(seed);
}
Random::State Random::GetState() {
    return GlobalState();
}
void Random::SetState(State state) {
    GlobalState() = Checked(state);
}
float Random::Value() {
    // Qualified because a bare `Value` would find this class's own member instead of the helper;
    // the same goes for the wrappers below.
    return Engine::Value(GlobalState());
}
float Random::Range(float min, float max) {
    return Engine::Range(GlobalState(), min, max);
}
int Random::Range(int min, int max) {
    return Engine::Range(GlobalState(), min, max);
}
Vector2 Random::InsideUnitCircle() {
    return Engine::InsideUnitCircle(GlobalState());
}
Vector3 Random::OnUnitSphere() {
    return Engine::OnUnitSphere(GlobalState());
}
Vector3 Random::InsideUnitSphere() {
    return Engine::InsideUnitSphere(GlobalState());
}

SeededRandom::SeededRandom(int32_t seed) : state(Random::StateFromSeed(seed)) {}

int32_t SeededRandom::Next() {
    constexpr uint64_t Width = std::numeric_limits<int32_t>::max();
    // The largest raw value gives 2147483646, so INT32_MAX itself never comes up.
    return static_cast<int32_t>((Random::NextRaw(state) * Width) >> 32);
}

int32_t SeededRandom::Next(int32_t max) {
    // These early returns draw nothing, so the stream does not move.
    if (max <= 0) {
        if (max < 0)
            Log::Error("SeededRandom::Next({}) needs a positive bound; returning 0", max);
        return 0;
    }
    return Engine::Range(state, 0, max);
}

int32_t SeededRandom::Next(int32_t min, int32_t max) {
    // Reversed bounds are refused here, while Range counts downwards for them.
    if (max <= min) {
        if (max < min)
            Log::Error("SeededRandom::Next({}, {}) has its bounds reversed; returning {}", min, max, min);
        return min;
    }
    return Engine::Range(state, min, max);
}

double SeededRandom::NextDouble() {
    // The first draw gives the upper 27 bits and the second the lower 26. Together they stay below
    // 2^53, so the conversion is exact and the result stays below 1.
    uint64_t high = Random::NextRaw(state) >> 5;
    uint64_t low = Random::NextRaw(state) >> 6;
    return static_cast<double>((high << 26) | low) * 0x1p-53;
}

float SeededRandom::NextFloat() {
    // 24 bits fit a float exactly, so nothing rounds up to 1, whereas Value can return 1.
    return static_cast<float>(Random::NextRaw(state) >> 8) * 0x1p-24f;
}

float SeededRandom::Value() {
    return Engine::Value(state);
}
float SeededRandom::Range(float min, float max) {
    return Engine::Range(state, min, max);
}
int SeededRandom::Range(int min, int max) {
    return Engine::Range(state, min, max);
}
Vector2 SeededRandom::InsideUnitCircle() {
    return Engine::InsideUnitCircle(state);
}
Vector3 SeededRandom::OnUnitSphere() {
    return Engine::OnUnitSphere(state);
}
Vector3 SeededRandom::InsideUnitSphere() {
    return Engine::InsideUnitSphere(state);
}
void SeededRandom::SetState(Random::State saved) {
    state = Checked(saved);
}

} // namespace Quellhorn::Engine
