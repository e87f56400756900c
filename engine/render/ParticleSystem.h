#pragma once

#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace Quellhorn::Engine {

class Sprite;

// A burst of particles at a time into each cycle of the system.
struct ParticleBurst {
    float time = 0; // seconds into the cycle
    int count = 1;
    void Visit(RecordVisitor& v) {
        v.Field("time", time, Limit::Seconds);
        v.Field("count", count, Limit::Count);
    }
};

// The design-time settings of a particle system, read from a JSON record in data/particles.
// Ranges draw uniformly between their two ends for each particle. A particle's colour is its
// start colour times the colour over its life (from `colorOverLifeStart` to
// `colorOverLifeEnd`); its size is its start size times a factor going from
// `sizeOverLifeStart` to `sizeOverLifeEnd`. Particles are simulated in world space.
struct ParticleSettings {
    float duration = 1; // seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false; // real time: for effects in windows shown while time is stopped
    float startLifetimeMin = 1, startLifetimeMax = 1; // seconds
    float startSpeedMin = 1, startSpeedMax = 1;       // units per second
    float startSizeMin = 0.2f, startSizeMax = 0.2f;   // units
    Color startColor = Color::White();
    Color colorOverLifeStart = Color::White();
    Color colorOverLifeEnd = Color::White();
    float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;
    float rateOverTime = 10; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float gravity = 0;      // units per second squared, downwards
    float shapeRadius = 0;  // particles start inside this circle around the object
    float arcDegrees = 360; // directions spread over this arc around the object's up
    std::string sprite;     // empty: flat squares
    int32_t randomSeed = 1;

    void Visit(RecordVisitor& v);
    // Reads a record; false with the file and key logged when it is broken (broken values keep
    // their defaults).
    static bool Load(const std::string& path, ParticleSettings& settings);
};

// Emits, moves and draws particles: a rate over time and bursts per cycle, each particle with
// a lifetime, speed, size and colour that change over its life. It advances in the animation
// step in game time, or in real time when its settings ask. `Play` starts (or restarts after a
// stop) emitting, `Stop` stops emitting and lets the living particles finish, `Clear` removes
// them. Particles are kept in one array reserved for `maxParticles`.
class ParticleSystem : public Renderer, public FrameAnimated {
public:
    const ParticleSettings& settings() const { return config; }
    // Replaces the settings; the particles alive keep going.
    void SetSettings(const ParticleSettings& value);

    void Play();
    void Stop();
    void Clear();
    // Adds `count` particles now, as a burst would.
    void Emit(int count);
    // True while emitting or while particles are alive.
    bool isPlaying() const { return emitting || !particles.empty(); }
    bool isEmitting() const { return emitting; }
    int particleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime; }
    // Advances by `deltaSeconds` of the system's own clock, emitting and moving particles.
    void Simulate(float deltaSeconds);

    Rect bounds() const override { return extent; }
    bool HasContent() const override { return !particles.empty(); }
    void Build(DrawBuilder& builder) const override;
    int sortTexture() const override;

    void OnEnable() override;
    void OnDisable() override;
    void Animate() override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    void UpdateBounds();

    ParticleSettings config;
    const Sprite* image = nullptr;
    std::vector<Particle> particles;
    SeededRandom random{1};
    Rect extent;
    float cycleTime = 0;
    float rateCarry = 0;
    size_t nextBurst = 0;
    bool emitting = false;
};

} // namespace Quellhorn::Engine
