// One fixed step of the run's physics: moving enemy circles on one layer, projectile triggers
// on another, pick-up triggers on a third and the player's trigger, at the density of a busy
// field. Past 3,000 enemies the field grows with the crowd, so the cost should grow about
// linearly with it.

#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

using namespace Quellhorn::Engine;

namespace {

constexpr int EnemyLayer = 8, ProjectileLayer = 9, PickupLayer = 10, PlayerLayer = 11;
constexpr float EnemiesPerSquareUnit = 0.8f;

// Counts contacts the way a game handler would: one virtual call per enter and exit.
class Toucher : public Component {
public:
    void OnTriggerEnter(Collider2D&) override { ++touches; }
    void OnTriggerExit(Collider2D&) override { --touches; }
    int touches = 0;
};

Rigidbody2D& Spawn(const char* name, int layer, Vector2 at, float radius, bool trigger, Vector2 velocity) {
    GameObject& object = GameObject::Create(name);
    object.SetLayer(layer);
    object.transform().SetPosition(at);
    auto& body = object.AddComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);
    body.SetVelocity(velocity);
    object.AddComponent<Toucher>();
    auto& collider = object.AddComponent<CircleCollider2D>();
    collider.SetRadius(radius);
    collider.SetIsTrigger(trigger);
    return body;
}

void FixedStep(benchmark::State& state) {
    LogCapture quiet(true);
    Engine engine(MakeHeadlessBackend());
    engine.Start();
    PhysicsWorld& world = PhysicsWorld::Current();
    for (int a = EnemyLayer; a <= PlayerLayer; ++a)
        for (int b = EnemyLayer; b <= PlayerLayer; ++b)
            world.SetLayersCollide(a, b, false);
    world.SetLayersCollide(ProjectileLayer, EnemyLayer, true);
    world.SetLayersCollide(PlayerLayer, EnemyLayer, true);
    world.SetLayersCollide(PlayerLayer, PickupLayer, true);

    int enemies = static_cast<int>(state.range(0));
    // The field of the 3,000-enemy run, grown with larger crowds to keep their density.
    float half = 0.5f * std::sqrt(std::max(enemies, 3000) / EnemiesPerSquareUnit);
    std::mt19937 random(42);
    std::uniform_real_distribution<float> place(-half, half), speed(-2, 2);
    std::vector<Rigidbody2D*> movers;
    for (int i = 0; i < enemies; ++i)
        movers.push_back(&Spawn("enemy", EnemyLayer, {place(random), place(random)}, 0.4f, false,
                                {speed(random), speed(random)}));
    for (int i = 0; i < 500; ++i)
        movers.push_back(&Spawn("projectile", ProjectileLayer, {place(random), place(random)}, 0.2f, true,
                                {4 * speed(random), 4 * speed(random)}));
    for (int i = 0; i < 1500; ++i)
        Spawn("pickup", PickupLayer, {place(random), place(random)}, 0.25f, true, {});
    Spawn("player", PlayerLayer, {0, 0}, 0.5f, true, {1, 0});
    // Warm: the contact and notice buffers reach their high-water marks over a few turns.
    for (int i = 0; i < 400; ++i) {
        if (i % 100 == 0)
            for (Rigidbody2D* body : movers)
                body->SetVelocity(-body->velocity());
        engine.Step(0.02);
    }

    int64_t steps = 0;
    double contacts = 0;
    int64_t allocationsBefore = Quellhorn::Bench::AllocationCount();
    for (auto _ : state) {
        // Turning everyone back now and then keeps the crowd inside its field.
        if (++steps % 100 == 0)
            for (Rigidbody2D* body : movers)
                body->SetVelocity(-body->velocity());
        engine.Step(0.02);
        contacts += world.contactCount();
    }
    state.counters["allocations_per_step"] =
        static_cast<double>(Quellhorn::Bench::AllocationCount() - allocationsBefore) /
        static_cast<double>(steps);
    state.counters["enemies"] = enemies;
    state.counters["colliders"] = world.colliderCount();
    state.counters["contacts"] = contacts / static_cast<double>(steps);
}

} // namespace

BENCHMARK(FixedStep)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);
