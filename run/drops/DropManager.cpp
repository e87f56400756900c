/*
 * Lays pooled drops on the field and sends them to the hero. Three index-aligned lists hold what
 * lies on the ground: OnUpdate lends two of them to a parallel job as raw pointers, and
 * OnLateUpdate completes that job before it reads the flags or changes a list. A drop leaves the
 * lists when its flight starts, and Arrive either picks it up or lays it down again. Init has to
 * run first, because Drop returns null for a kind without an entry in `kinds`.
 */
#include "run/drops/DropManager.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "core/pool/PoolComponent.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "run/drops/DropBehavior.h"
#include "run/player/PlayerBehavior.h"

#include <string>
#include <utility>

namespace Quellhorn::Core {

namespace {

// Where drops fly: the hero's aim point, else the hero itself; null without a hero or without
// the host of the flights, when drops can only stay where they lie.
Engine::Transform* FlightTarget() {
    PlayerBehavior* hero = PlayerBehavior::Player();
    if (!hero || !Easing::EasingManager::instance())
        return nullptr;
    Engine::Transform* center = PlayerBehavior::CenterTransform();
    return center ? center : &hero->transform();
}

} // namespace

// Defaulted here and not in the header, which only forward-declares PoolComponent: the unique_ptr
// in KindState needs the full type to destroy a pool.
DropManager::DropManager() = default;

DropManager::~DropManager() {
    // The job reads `job` and the arrays through raw pointers, so it must end before the members
    // are destroyed.
    jobHandle.Complete();
}

void DropManager::Init() {
    // Clearing destroys the pools of an earlier call. The templates must be registered before this
    // runs, or their kinds are skipped below.
    kinds.clear();
    if (database) {
        for (const Drop::DropData& data : database->gems) {
            // The first entry of a type wins; FindKind would never reach a second one.
            if (FindKind(data.dropType))
                continue;
            const std::string name = "Drop_" + std::string(Drop::DropTypeName(data.dropType));
            if (!Engine::Template::Exists(data.dropTemplate)) {
                Engine::Log::Error("{}: the template '{}' of drop kind {} is not registered; the kind is "
                                   "never dropped",
                                   Drop::DropDatabase::FILE, data.dropTemplate,
                                   Drop::DropTypeName(data.dropType));
                continue;
            }
            KindState kind;
            kind.data = data;
            kind.pool = std::make_unique<Pool::PoolComponent<Drop::DropBehavior>>(
                name, Engine::Template::Named(data.dropTemplate), PoolSize, &transform());
            kind.pool->SetGrowth(PoolGrowth);
            kinds.push_back(std::move(kind));
        }
    }
    positions.reserve(InitialCapacity);
    insideMagnet.reserve(InitialCapacity);
    activeDrops.reserve(InitialCapacity);
}

// The pointer returned points into `kinds`, so it is good only until Init fills that list again.
const DropManager::KindState* DropManager::FindKind(Drop::DropType type) const {
    for (const KindState& kind : kinds)
        if (kind.data.dropType == type)
            return &kind;
    return nullptr;
}

DropManager::KindState* DropManager::FindKind(Drop::DropType type) {
    return const_cast<KindState*>(std::as_const(*this).FindKind(type));
}

Pool::PoolComponent<Drop::DropBehavior>* DropManager::GetPool(Drop::DropType type) const {
    const KindState* kind = FindKind(type);
    return kind ? kind->pool.get() : nullptr;
}

bool DropManager::CheckDropCooldown(Drop::DropType type) const {
    const KindState* kind = FindKind(type);
    // With a cooldown of 10 and a last drop at 25, time 34 gives false (10 <= 9) and time 35 gives
    // true. Before the first drop the cooldown counts from time 0.
    return kind && kind->data.DropCooldown() <= Engine::Time::timeAsDouble() - kind->lastTimeDropped;
}

Drop::DropBehavior* DropManager::Drop(Drop::DropType type, Engine::Vector3 position) {
    KindState* kind = FindKind(type);
    if (!kind)
        return nullptr;
    Drop::DropBehavior* drop = kind->pool->GetEntity();
    if (!drop)
        return nullptr;
    drop->Init(kind->data);
    // The position must be set before LayDown, which may copy it into the arrays at once; the
    // magnet test sees that copy, not the transform.
    drop->transform().SetPosition(position);
    // Stamped only once a copy was obtained, so a failed drop does not restart the cooldown.
    kind->lastTimeDropped = Engine::Time::timeAsDouble();
    LayDown(*drop);
    return drop;
}

void DropManager::LayDown(Drop::DropBehavior& drop) {
    // Appending could reallocate the arrays under the running job.
    if (isJobRunning)
        waitingDrops.emplace_back(&drop);
    else
        AddDropToList(drop);
}

// Must not be called while the job runs. All three lists grow together to keep their indices
// aligned, and the flag starts at 0 until the next job writes it.
void DropManager::AddDropToList(Drop::DropBehavior& drop) {
    const Engine::Vector3 at = drop.transform().position();
    activeDrops.emplace_back(&drop);
    positions.push_back({at.x, at.y});
    insideMagnet.push_back(0);
}

void DropManager::MoveWaitingDropToActive() {
    for (const Engine::Ref<Drop::DropBehavior>& waiting : waitingDrops)
        if (Drop::DropBehavior* drop = waiting.Get())
            AddDropToList(*drop);
    waitingDrops.clear();
}

void DropManager::OnUpdate() {
    if (activeDrops.empty())
        return;
    const PlayerBehavior* hero = PlayerBehavior::Player();
    if (!hero)
        return;
    // The pointers are taken anew for each job, since the arrays may have moved as they grew.
    job.positions = positions.data();
    job.insideMagnet = insideMagnet.data();
    job.center = PlayerBehavior::CenterPosition();
    job.magnetRadiusSqr = hero->MagnetRadiusSqr();
    // The workers read the member `job` itself, not a copy, so it must stay unchanged until the
    // handle completes.
    const MagnetJob* scheduled = &job;
    jobHandle = Engine::Jobs::ScheduleParallelForBatch(
        static_cast<int>(positions.size()), BatchSize,
        [scheduled](int begin, int end) { scheduled->Execute(begin, end); });
    isJobRunning = true;
}

void DropManager::MagnetJob::Execute(int begin, int end) const {
    // Comparing squares avoids a root, and the edge counts as inside: radius 3 and offset (0, 3)
    // give 9 >= 9, so 1.
    for (int i = begin; i < end; ++i)
        insideMagnet[i] = magnetRadiusSqr >= (center - positions[i]).SqrMagnitude() ? 1 : 0;
}

void DropManager::OnLateUpdate() {
    if (isJobRunning) {
        // Cleared before any flight starts, so that a LayDown reached from here appends to the
        // lists directly.
        isJobRunning = false;
        jobHandle.Complete();
        const PlayerBehavior* hero = PlayerBehavior::Player();
        if (pickUpAllWhenFinished) {
            pickUpAllWhenFinished = false;
            PickUpAll();
        } else if (hero && !hero->IsDying() && FlightTarget()) {
            float delay = 0;
            // The index stays put after a removal, because the last entry now fills that slot. For
            // A, B, C with flags 1, 0, 1: A leaves and C takes slot 0, C leaves and B takes it,
            // and B stays. A flies with delay 0 and C with 0.002.
            for (size_t i = 0; i < activeDrops.size();) {
                if (!insideMagnet[i]) {
                    ++i;
                    continue;
                }
                // Read before RemoveAt overwrites the slot. An entry whose drop is gone is removed
                // without using up a delay step.
                Drop::DropBehavior* drop = activeDrops[i].Get();
                RemoveAt(i);
                if (drop) {
                    StartFlight(*drop, delay);
                    delay += FlightStagger;
                }
            }
        }
    } else {
        pickUpAllWhenFinished = false;
    }
    MoveWaitingDropToActive();
}

void DropManager::PickUpAllDrop() {
    if (isJobRunning)
        pickUpAllWhenFinished = true;
    else
        PickUpAll();
}

void DropManager::PickUpAll() {
    if (!FlightTarget())
        return;
    float delay = 0;
    for (size_t i = 0; i < activeDrops.size();) {
        Drop::DropBehavior* drop = activeDrops[i].Get();
        // The radius pass in OnLateUpdate does not look at `affectedByMagnet`; this one does. An
        // entry whose drop is gone fails the test and is removed below.
        if (drop && !drop->DropData().affectedByMagnet) {
            ++i;
            continue;
        }
        RemoveAt(i);
        if (drop) {
            StartFlight(*drop, delay);
            delay += PickUpAllStagger;
        }
    }
}

// Removes in constant time at the cost of the order. The lists must not be empty, or `last` would
// wrap round, and no job may be running.
void DropManager::RemoveAt(size_t index) {
    const size_t last = activeDrops.size() - 1;
    if (index != last) {
        activeDrops[index] = std::move(activeDrops[last]);
        positions[index] = positions[last];
        insideMagnet[index] = insideMagnet[last];
    }
    activeDrops.pop_back();
    positions.pop_back();
    insideMagnet.pop_back();
}

void DropManager::StartFlight(Drop::DropBehavior& drop, float delay) {
    Engine::Transform* target = FlightTarget();
    // The caller has already taken the drop off the lists, so without a target it must be laid
    // down again or it would never be tested any more.
    if (!target) {
        LayDown(drop);
        return;
    }
    // Either object may be destroyed before the flight ends, so the callback holds references it
    // can test instead of raw pointers.
    Engine::Ref<Drop::DropBehavior> flying = &drop;
    Engine::Ref<DropManager> self = this;
    Easing::EasingExtensions::DoPositionJob(drop.transform(), *target, FlightDuration, delay, false,
                                            Easing::EasingType::BackIn)
        ->SetOnFinish([flying, self] {
            if (flying && self)
                self->Arrive(*flying);
        });
}

// Only a dying hero turns the drop away; with no hero at all the pick-up still runs. LayDown
// records the drop's present position, not the one it set off from.
void DropManager::Arrive(Drop::DropBehavior& drop) {
    const PlayerBehavior* hero = PlayerBehavior::Player();
    if (hero && hero->IsDying()) {
        LayDown(drop);
        return;
    }
    drop.OnPickedUp();
}

void DropManager::OnDestroy() {
    // The arrays below may be emptied only after the workers have let go of them.
    jobHandle.Complete();
    isJobRunning = false;
    activeDrops = {};
    positions = {};
    insideMagnet = {};
    waitingDrops = {};
}

} // namespace Quellhorn::Core
