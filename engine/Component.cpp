#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <utility>

namespace Quellhorn::Engine {

Component::~Component() {
    // Normally empty by now (destruction stops the routines); a record outliving its component
    // must not point back at it.
    while (firstRoutine)
        ReleaseRoutine(*firstRoutine);
}

void Component::SetEnabled(bool value) {
    if (enabledSelf == value)
        return;
    enabledSelf = value;
    if (created)
        Engine::Current().RefreshLiveness(*this);
}

void Component::SetWantsUpdate(bool value) {
    SetResting(CallsUpdate, !value);
}

void Component::SetWantsLateUpdate(bool value) {
    SetResting(CallsLateUpdate, !value);
}

void Component::SetResting(uint32_t pass, bool rest) {
    if (((resting & pass) != 0) == rest)
        return;
    resting ^= pass;
    // Off the lists (not yet attached or started, or not live) only the wish is kept: joining
    // reads it.
    if (inUpdateLists && (callbacks & pass))
        Engine::Current().SetListed(*this, pass, !rest);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner->activeInHierarchy() || dying) {
        Log::Error("Routine on '{}' couldn't be started because the object is inactive", owner->name());
        return {};
    }
    RoutineHandle handle = Engine::Current().routines().Start(*this, std::move(routine));
    return handle;
}

void Component::StopAllRoutines() {
    // Each is unlinked before it is stopped: a routine ending may stop the others itself, and
    // one running now ends at its next wait, no longer this component's.
    while (RoutineState* state = firstRoutine) {
        ReleaseRoutine(*state);
        RoutineScheduler::Stop(*state);
    }
}

void Component::AdoptRoutine(RoutineState& state) {
    state.owner = this;
    state.previousOfOwner = lastRoutine;
    state.nextOfOwner = nullptr;
    if (lastRoutine)
        lastRoutine->nextOfOwner = &state;
    else
        firstRoutine = &state;
    lastRoutine = &state;
}

void Component::ReleaseRoutine(RoutineState& state) {
    Component* component = std::exchange(state.owner, nullptr);
    if (!component)
        return;
    if (state.previousOfOwner)
        state.previousOfOwner->nextOfOwner = state.nextOfOwner;
    else
        component->firstRoutine = state.nextOfOwner;
    if (state.nextOfOwner)
        state.nextOfOwner->previousOfOwner = state.previousOfOwner;
    else
        component->lastRoutine = state.previousOfOwner;
    state.previousOfOwner = state.nextOfOwner = nullptr;
}

} // namespace Quellhorn::Engine
