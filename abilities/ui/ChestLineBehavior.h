#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace Quellhorn::Engine {
class GameObject;
class Label;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {
class AbilityData;
}

namespace Quellhorn::Core::UI::Chest {

// One reel line of the chest window: it holds back the reward it was launched with until its stop
// timer ends (or the window skips the wait), then shows the reward's icon and title and plays the
// popup sound at the line's pitch. Its timer counts real time, because game time is stopped while
// the chest window is open.
class ChestLineBehavior : public Engine::Component {
public:
    // Design-time: the reward's icon and title, hidden until the line stops.
    Engine::Ref<Engine::UiImage> abilityIcon;
    Engine::Ref<Engine::Label> abilityDescription;
    Engine::Ref<Engine::GameObject> abilityPreview;

    // Activates the line with `selectedAbility` (owned by the catalogue), to stop after
    // `animationDuration` real seconds and to sound at `pitch`.
    void Launch(const Abilities::AbilityData& selectedAbility, float animationDuration, float pitch);
    // Stops the line at once when it is still running.
    void ForceFinish();
    // Shows the reward and plays its sound.
    void StopScrolling();
    // True from `Launch` until the line has stopped.
    bool IsRunning() const { return running; }
    // True once the reward is on show.
    bool IsRewardShown() const;
    // The reward of the last launch, or null.
    const Abilities::AbilityData* Reward() const { return reward; }

    // Stops the timer.
    void OnDestroy() override;

private:
    std::shared_ptr<Easing::IEasingCoroutine> stopTimer;
    const Abilities::AbilityData* reward = nullptr;
    float pitch = 1;
    bool running = false;
};

} // namespace Quellhorn::Core::UI::Chest
