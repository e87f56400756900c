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
    std::erase_if(routines, [](const std::weak_ptr<RoutineState>& r) {
        auto state = r.lock();
        return !state || state->finished;
    });
    RoutineHandle handle = Engine::Current().routines().Start(*this, std::move(routine));
    return handle;
}

void Component::StopAllRoutines() {
    std::vector<std::weak_ptr<RoutineState>> running = std::move(routines);
    routines.clear();
    for (const std::weak_ptr<RoutineState>& weak : running)
        if (auto state = weak.lock())
            RoutineScheduler::Stop(*state);
}

} // namespace Quellhorn::Engine
