#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quellhorn::Core {
class ExperienceManager;
}

namespace Quellhorn::Meta::Session {

// Writes the run in progress to the save every `autoSaveIntervalSeconds` of real time (paused or
// not) and at every level-up, before the card is picked, with the run's context captured first, so
// that a process that ends mid-run can be continued as the same run. Lives on the run's stage
// object as long as the run scene.
class MidRunSaveController : public Engine::Component {
public:
    // Design-time: seconds of real time between two saves.
    float autoSaveIntervalSeconds = 30;

    // Seconds of real time since the last save.
    float Timer() const { return timer; }

    // Listens to the run's level-ups.
    void OnStart() override;
    // Counts real time and saves when the interval is over.
    void OnUpdate() override;
    // Lets go of the level-ups.
    void OnDestroy() override;

    // Saves at a level-up.
    void OnLevelUp(int level);
    // Captures the context and starts a threaded write of every record, while a run is playing.
    void PersistRun();

private:
    float timer = 0;
    Engine::Ref<Core::ExperienceManager> experienceManager;
};

} // namespace Quellhorn::Meta::Session
