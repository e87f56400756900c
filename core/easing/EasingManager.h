#pragma once

#include "core/easing/EasingPositionJobRunner.h"
#include "core/easing/FrameRoutines.h"
#include "core/easing/IEasingCoroutine.h"
#include "engine/Component.h"
#include "engine/InlineFunction.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/StartupHooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quellhorn::Core::Easing {

// The one host of the game's timed routines: a scene component that steps every delay, wait and
// value tween started through its static starters, once per frame in the routine pass (after
// every component's frame update, before the after-frame pass). A routine's first step runs
// inside the call that starts it. Hits start and end tweens by the thousand, so the host keeps
// the routines that wait for frames in one list stepped by a single engine routine, in the order
// they were started; the few that wait for physics steps each get an engine routine of their own. The host is
// not kept across scene loads: when it is destroyed, or its object deactivated, every routine it steps ends
// silently (no further step, no finish action) and their handles keep reading active. A second host made
// while one lives removes itself. Starting a routine with no host logs an error and returns an inactive
// handle. The host also owns the runner of the batched position tweens: its frame update schedules their job
// and its after-frame pass places the results.
class EasingManager : public Engine::Component {
public:
    // The live host, or null.
    static EasingManager* instance() { return current.Get(); }

    // Tweens a float from `from` to `to` over `duration` seconds, calling `action` with each
    // step's value; `delay` in seconds (0 for none).
    static std::shared_ptr<IEasingCoroutine> DoFloat(float from, float to, float duration,
                                                     Engine::InlineFunction<void(float)> action,
                                                     float delay = 0);
    // Runs `action` after `seconds` of game time (real time when `unscaledTime` is set).
    static std::shared_ptr<IEasingCoroutine> DoAfter(float seconds, std::function<void()> action,
                                                     bool unscaledTime = false);
    // Finishes on the first frame, from the next one on, where `condition()` is true; chain
    // `SetOnFinish` for the action.
    static std::shared_ptr<IEasingCoroutine> DoAfter(std::function<bool()> condition);
    // Runs `action` on the next frame.
    static std::shared_ptr<IEasingCoroutine> DoNextFrame(std::function<void()> action);
    // Finishes on the next frame; chain `SetOnFinish` for the action.
    static std::shared_ptr<IEasingCoroutine> DoNextFrame();
    // Finishes right after the next physics step.
    static std::shared_ptr<IEasingCoroutine> DoNextFixedFrame();

    // Starts stepping `routine` on the host, running its first step inside this call; returns
    // the host's handle of the stepping, empty when there is no live host.
    static Engine::RoutineHandle StartCustomCoroutine(std::shared_ptr<EmptyCoroutine> routine);
    // Stops the stepping behind `handle` when a host exists; otherwise does nothing.
    static void StopCustomCoroutine(const Engine::RoutineHandle& handle);

    // The runner of the batched position tweens, made with the host and cleared when it goes.
    EasingPositionJobRunner& PositionJobRunner() { return positionJobRunner; }

    // Becomes the host, or removes itself when another live host exists.
    void OnCreate() override;
    // Activates started batched tweens and schedules their job.
    void OnUpdate() override;
    // Completes the batched job and places its results.
    void OnLateUpdate() override;
    // Gives up the host role; the engine ends every routine this host was stepping, and the
    // batched tweens are dropped without their finish actions.
    void OnDestroy() override;

private:
    // Runs the first step of `routine`, then keeps it for the frame pass unless it ended.
    void RunOnFrames(std::shared_ptr<EmptyCoroutine> routine);
    // The engine routine that steps the frame list once per frame while the host lives.
    static Engine::Routine StepFrames(std::shared_ptr<FrameRoutines> list);
    // The engine routine that carries one routine waiting for physics steps.
    Engine::Routine Drive(std::shared_ptr<EmptyCoroutine> routine);

    EasingPositionJobRunner positionJobRunner;
    std::shared_ptr<FrameRoutines> frameRoutines = std::make_shared<FrameRoutines>();
    // The engine routine behind `StepFrames`; ended by the engine with the host's object.
    Engine::RoutineHandle frameStepper;

    static inline Engine::Ref<EasingManager> current;
    static Engine::StartupHook clearInstance;
};

} // namespace Quellhorn::Core::Easing
