#pragma once

#include "engine/Component.h"
#include "engine/Jobs.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/drops/DropDatabase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quellhorn::Core::Pool {
template <class T> class PoolComponent;
}

namespace Quellhorn::Core {

namespace Drop {
class DropBehavior;
}

// Everything lying on the field for the hero to collect. It hands out pooled drops by kind (one
// pool per kind of its database, named "Drop_{kind}"), keeps each kind's cooldown, and every frame
// finds the drops inside the hero's magnet radius with a parallel job over flat arrays of their
// positions and flags, in batches of 64: scheduled in the frame update, completed in the
// after-frame pass, where each selected drop starts its flight to the hero (a batched position
// tween of 0.25 s, 0.002 s after the one before) and leaves the lists by a swap with the last
// entry. While the job runs nothing changes the arrays: drops made then wait on a side list and
// join at the end of the frame, and a magnet pick-up asked for then waits for the job. A drop
// arriving while the hero is dying does nothing and lies down again where it is; none starts its
// flight until the hero stands again. One manager lives in each run scene, reached through the
// stage controller.
class DropManager : public Engine::Component {
public:
    // Drops tested per batch of the magnet job.
    static constexpr int BatchSize = 64;
    // Copies of each kind made in advance.
    static constexpr int PoolSize = 100;
    // Copies a kind's pool makes at once when every copy is out: a field that keeps filling
    // makes a few dozen now and then rather than one in every frame.
    static constexpr int PoolGrowth = 32;
    // Room made in the arrays at start; they grow past it when needed.
    static constexpr int InitialCapacity = 500;
    // Game seconds of a drop's flight to the hero.
    static constexpr float FlightDuration = 0.25f;
    // Game seconds between the starts of two flights selected by the magnet radius, and by a
    // magnet pick-up.
    static constexpr float FlightStagger = 0.002f;
    static constexpr float PickUpAllStagger = 0.001f;

    // Design-time: the kinds of drops; null gives no pools.
    std::shared_ptr<const Drop::DropDatabase> database;

    DropManager();
    // Waits for a job still in flight.
    ~DropManager() override;

    // Makes every kind's pool and the arrays; called by the run controller at start.
    virtual void Init();
    // Schedules the magnet job over the drops on the ground.
    void OnUpdate() override;
    // Completes the job, starts the flights it selected and lets the waiting drops join.
    void OnLateUpdate() override;
    // Appends every waiting drop to the ground list, in order.
    virtual void MoveWaitingDropToActive();
    // The magnet pick-up: pulls every magnet-affected drop now, or once the running job completes.
    virtual void PickUpAllDrop();
    // Starts the flight of every magnet-affected drop on the ground, wherever it lies.
    virtual void PickUpAll();
    // True when `type`'s cooldown has passed since it last dropped; false for a kind without data.
    virtual bool CheckDropCooldown(Drop::DropType type) const;
    // Lays a drop of `type` at `position` (world units) and returns it; null for a kind without a
    // pool.
    virtual Drop::DropBehavior* Drop(Drop::DropType type, Engine::Vector3 position);
    // Appends `drop` at its current position to the ground list and the arrays.
    virtual void AddDropToList(Drop::DropBehavior& drop);
    // Waits for the job and frees the arrays.
    void OnDestroy() override;

    // Drops lying on the ground and tested each frame.
    int ActiveCount() const { return static_cast<int>(activeDrops.size()); }
    // Drops made while the job ran, joining at the end of the frame.
    int WaitingCount() const { return static_cast<int>(waitingDrops.size()); }
    // True from the scheduling in the frame update to the after-frame pass.
    bool IsJobRunning() const { return isJobRunning; }
    // The pool of `type`, or null.
    Pool::PoolComponent<Drop::DropBehavior>* GetPool(Drop::DropType type) const;

private:
    // The magnet test over the flat arrays: each index writes only its own flag, so batches run
    // on any worker without locks.
    struct MagnetJob {
        const Engine::Vector2* positions = nullptr;
        uint8_t* insideMagnet = nullptr;
        // The hero's aim point and squared pick-up radius, captured when the job is scheduled.
        Engine::Vector2 center;
        float magnetRadiusSqr = 0;

        void Execute(int begin, int end) const;
    };

    struct KindState {
        Drop::DropData data;
        std::unique_ptr<Pool::PoolComponent<Drop::DropBehavior>> pool;
        double lastTimeDropped = 0;
    };

    const KindState* FindKind(Drop::DropType type) const;
    KindState* FindKind(Drop::DropType type);
    void RemoveAt(size_t index);
    void StartFlight(Drop::DropBehavior& drop, float delay);
    void Arrive(Drop::DropBehavior& drop);
    void LayDown(Drop::DropBehavior& drop);

    std::vector<KindState> kinds;
    std::vector<Engine::Ref<Drop::DropBehavior>> activeDrops;
    // Index-aligned with `activeDrops`: the job reads the positions and writes the flags (one byte
    // each, so neighbouring batches never share a written element).
    std::vector<Engine::Vector2> positions;
    std::vector<uint8_t> insideMagnet;
    std::vector<Engine::Ref<Drop::DropBehavior>> waitingDrops;
    bool isJobRunning = false;
    bool pickUpAllWhenFinished = false;
    MagnetJob job;
    Engine::JobHandle jobHandle;
};

} // namespace Quellhorn::Core
