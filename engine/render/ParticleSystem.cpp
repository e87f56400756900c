/*
 * Emits, moves, ages and draws particles as described by a ParticleSettings. Animate passes the
 * frame's time to Simulate, which moves the living particles, removes the expired ones, emits what
 * the bursts and the rate call for, and then refreshes the bounds. Build reads the particles that
 * remain and writes one quad for each. The cycle time, the rate carry and the next burst index
 * together mark the place in the emission cycle, so they are reset together when emission starts
 * over.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Engine {

void ParticleSettings::Visit(RecordVisitor& v) {
    v.Field("duration", duration, Limit::Seconds);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("useUnscaledTime", useUnscaledTime);
    v.Field("startLifetimeMin", startLifetimeMin, Limit::Seconds);
    v.Field("startLifetimeMax", startLifetimeMax, Limit::Seconds);
    v.Field("startSpeedMin", startSpeedMin);
    v.Field("startSpeedMax", startSpeedMax);
    v.Field("startSizeMin", startSizeMin);
    v.Field("startSizeMax", startSizeMax);
    v.Field("startColor", startColor);
    v.Field("colorOverLifeStart", colorOverLifeStart);
    v.Field("colorOverLifeEnd", colorOverLifeEnd);
    v.Field("sizeOverLifeStart", sizeOverLifeStart);
    v.Field("sizeOverLifeEnd", sizeOverLifeEnd);
    v.Field("rateOverTime", rateOverTime, Limit::Rate);
    v.Field("bursts", bursts);
    v.Field("maxParticles", maxParticles, Limit::Count);
    v.Field("gravity", gravity);
    v.Field("shapeRadius", shapeRadius);
    v.Field("arcDegrees", arcDegrees);
    v.Field("sprite", sprite);
    v.Field("randomSeed", randomSeed);
}

bool ParticleSettings::Load(const std::string& path, ParticleSettings& settings) {
    // The checks below run even when loading fails, so the values they cover are usable either
    // way; the result only tells whether everything was in order.
    bool whole = Json::LoadFile(path, settings);
    auto broken = [&](const char* key, const char* problem) {
        Log::Error("{}: '{}' {}", path, key, problem);
        whole = false;
    };
    // Negating the comparison catches NaN as well as zero and negative values.
    if (!(settings.duration > 0)) {
        broken("duration", "must be positive; using 1");
        settings.duration = 1;
    }
    if (!(settings.startLifetimeMin > 0) || !(settings.startLifetimeMax > 0)) {
        broken("startLifetimeMin", "and startLifetimeMax must be positive; using 1");
        settings.startLifetimeMin = settings.startLifetimeMax = 1;
    }
    if (settings.maxParticles < 1) {
        broken("maxParticles", "must be at least 1; using 1000");
        settings.maxParticles = 1000;
    }
    if (settings.rateOverTime < 0) {
        broken("rateOverTime", "can't be negative; using 0");
        settings.rateOverTime = 0;
    }
    // The unknown name stays in the settings; SetSettings looks it up again and, if it is still
    // missing, the particles are drawn in flat colour.
    if (!settings.sprite.empty() && !Sprite::Find(settings.sprite))
        broken("sprite", "names no loaded sprite");
    return whole;
}

void ParticleSystem::SetSettings(const ParticleSettings& value) {
    config = value;
    // Settings can arrive here without passing through Load, so the limits on the count and the
    // duration are applied again.
    config.maxParticles = std::max(1, config.maxParticles);
    config.duration = config.duration > 0 ? config.duration : 1;
    // Simulate walks the bursts with a single index, so they must be in time order. The stable
    // sort keeps bursts with equal times in the order given.
    std::stable_sort(config.bursts.begin(), config.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    image = config.sprite.empty() ? nullptr : Sprite::Find(config.sprite);
    if (!config.sprite.empty() && !image)
        Log::Error("Particle system on '{}': there is no sprite named '{}'", gameObject().name(),
                   config.sprite);
    random = SeededRandom(config.randomSeed);
    particles.reserve(static_cast<size_t>(config.maxParticles));
    // New settings start over as a fresh system would: playing when they play on awake.
    if (isActiveAndEnabled()) {
        cycleTime = 0;
        rateCarry = 0;
        nextBurst = 0;
        emitting = config.playOnAwake;
    }
}

// Calling this while already emitting changes nothing; after a Stop the cycle begins again from
// zero rather than resuming.
void ParticleSystem::Play() {
    if (!emitting) {
        cycleTime = 0;
        rateCarry = 0;
        nextBurst = 0;
    }
    emitting = true;
}

// Only new emission ends: particles already alive keep moving until their lifetimes run out.
void ParticleSystem::Stop() {
    emitting = false;
}

void ParticleSystem::Clear() {
    particles.clear();
    UpdateBounds();
}

// Particles beyond maxParticles are dropped, not queued. The order of the random draws matters:
// position, angle, speed, lifetime, size. Changing it would change the effect that a given seed
// produces. The bounds are not refreshed here; Simulate does so after its own calls.
void ParticleSystem::Emit(int count) {
    Vector3 origin = transform().position();
    float facing = transform().eulerZ();
    for (int i = 0; i < count && particles.size() < static_cast<size_t>(config.maxParticles); ++i) {
        Particle p;
        p.position = Vector2(origin) + random.InsideUnitCircle() * config.shapeRadius;
        float angle = (facing + random.Range(-config.arcDegrees / 2, config.arcDegrees / 2)) * Deg2Rad;
        float speed = random.Range(config.startSpeedMin, config.startSpeedMax);
        // An angle of 0 points up, (0, 1), and 90 degrees points left, (-1, 0), so angles grow
        // counter-clockwise.
        p.velocity = Vector2{-std::sin(angle), std::cos(angle)} * speed;
        p.age = 0;
        p.lifetime = random.Range(config.startLifetimeMin, config.startLifetimeMax);
        p.size = random.Range(config.startSizeMin, config.startSizeMax);
        p.color = config.startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float deltaSeconds) {
    if (!(deltaSeconds > 0))
        return;
    // Living particles move before new ones are emitted, so a new particle is first drawn where it
    // was emitted, at age 0.
    for (Particle& p : particles) {
        p.age += deltaSeconds;
        p.velocity.y -= config.gravity * deltaSeconds;
        p.position += p.velocity * deltaSeconds;
    }
    // Removal keeps the order of the rest, so particles never swap places in the drawing.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    float left = deltaSeconds;
    // A long step may run through a few cycles; beyond that the rest is dropped.
    for (int cycles = 0; emitting && cycles < 4; ++cycles) {
        // The step is cut at the end of the cycle: with duration 1, cycleTime 0.75 and 0.5 left,
        // this round ends at 1 and leaves 0.25 for the next.
        float end = std::min(cycleTime + left, config.duration);
        // A burst timed exactly at the duration still fires, while a later one never does, because
        // end cannot pass the duration.
        while (nextBurst < config.bursts.size() && config.bursts[nextBurst].time <= end)
            Emit(config.bursts[nextBurst++].count);
        rateCarry += config.rateOverTime * (end - cycleTime);
        // The slack keeps float steps such as ten of 0.1 s from coming up one particle short.
        int due = static_cast<int>(rateCarry + 1e-3f);
        // The fraction waits for the next step: at 30 a second in steps of 0.05, the carry reaches
        // 1.5 and one particle is emitted; the 0.5 left makes the next step emit two.
        rateCarry -= static_cast<float>(due);
        Emit(due);
        left -= end - cycleTime;
        cycleTime = end;
        if (cycleTime < config.duration)
            break;
        if (!config.loop) {
            emitting = false;
            break;
        }
        cycleTime = 0;
        nextBurst = 0;
        if (left <= 0)
            break;
    }
    UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
    if (particles.empty()) {
        extent = {};
        return;
    }
    // Size runs linearly between the two factors, so the larger one bounds it at every age. A
    // particle of size 2 with factors 1 and 0.5 adds a margin of 2 * 1 / 2 = 1.
    float largest = std::max(config.sizeOverLifeStart, config.sizeOverLifeEnd);
    Vector2 low = particles.front().position, high = low;
    float half = 0;
    for (const Particle& p : particles) {
        low = {std::min(low.x, p.position.x), std::min(low.y, p.position.y)};
        high = {std::max(high.x, p.position.x), std::max(high.y, p.position.y)};
        half = std::max(half, p.size * largest / 2);
    }
    extent = Rect::MinMax(low - Vector2{half, half}, high + Vector2{half, half});
}

int ParticleSystem::sortTexture() const {
    return image ? image->texture() : -1;
}

void ParticleSystem::Build(DrawBuilder& builder) const {
    builder.Use(sortTexture());
    Vector2 uvs[4] = {};
    if (image) {
        // The corners below start at the bottom-left and go round, so v1 belongs to the first two
        // and v0 to the last two.
        uvs[0] = {image->u0(), image->v1()};
        uvs[1] = {image->u1(), image->v1()};
        uvs[2] = {image->u1(), image->v0()};
        uvs[3] = {image->u0(), image->v0()};
    }
    for (const Particle& p : particles) {
        // A particle 0.5 s into a 2 s life gives 0.25, so a size factor going from 1 to 0 stands
        // at 0.75.
        float lived = p.age / p.lifetime;
        float half = p.size * Mathf::Lerp(config.sizeOverLifeStart, config.sizeOverLifeEnd, lived) / 2;
        Color colour = p.color * Color::Lerp(config.colorOverLifeStart, config.colorOverLifeEnd, lived);
        Vector2 c = p.position;
        Vector2 corners[4] = {{c.x - half, c.y - half},
                              {c.x + half, c.y - half},
                              {c.x + half, c.y + half},
                              {c.x - half, c.y + half}};
        builder.Quad(corners, uvs, ToPixel(colour));
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    Engine::Current().System<RenderSystem>().AddAnimated(*this);
    if (config.playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Engine::Current().System<RenderSystem>().RemoveAnimated(*this);
    // Stopping makes the next Play rewind the cycle, and clearing means a system enabled again
    // starts without old particles.
    Stop();
    Clear();
}

void ParticleSystem::Animate() {
    Simulate(config.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace Quellhorn::Engine
