#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>

namespace Quellhorn::Engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    if (enabledSelf == value)
        return;
    enabledSelf = value;
    if (created)
        Engine::Current().RefreshLiveness(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner->activeInHierarchy() || dying) {
        Log::Error("Routine on '{}' couldn't be started because the object is inactive", owner->name());
        return {};
    }
    // Ended routines are swept when the list has doubled since the last sweep, so a component
    // starting thousands of routines pays a constant share for each, not a walk of all of them.
    if (routines.size() >= routineSweepAt) {
        std::erase_if(routines, [](const std::weak_ptr<RoutineState>& r) {
            auto state = r.lock();
            return !state || state->finished;
        });
        routineSweepAt = std::max<size_t>(8, routines.size() * 2);
    }
    RoutineHandle handle = Engine::Current().routines().Start(*this, std::move(routine));
    return handle;
}

void Component::StopAllRoutines() {
    // By index, and cleared after: the list keeps its room for the object's next life, and a
    // routine ending may stop the others itself.
    for (size_t i = 0; i < routines.size(); ++i)
        if (auto state = routines[i].lock())
            RoutineScheduler::Stop(*state);
    routines.clear();
    routineSweepAt = 8;
}

} // namespace Quellhorn::Engine
