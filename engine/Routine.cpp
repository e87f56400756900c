/*
 * Runs coroutines as timed routines. Start takes the frame over from its Routine and runs it at
 * once to its first wait; the resume passes continue it when that wait has ended. Awaiting a Wait
 * records it in the shared RoutineState and returns to Resume, while awaiting another Routine
 * moves current to the child and back within the same Resume. Finish destroys the outermost frame,
 * after the coroutine has suspended.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Recycler.h"
#include "engine/Time.h"

#include <algorithm>
#include <exception>

namespace Quellhorn::Engine {

// A nested step hands control straight to its parent, which destroys the child's frame as the
// co_await expression ends. The outermost frame yields the no-op handle instead, so control
// returns to Resume, which sees finished and calls Finish.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.parent) {
        promise.state->current = promise.parent;
        return promise.parent;
    }
    promise.state->finished = true;
    return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(Handle waiting) noexcept {
    RoutineScheduler::Suspend(*waiting.promise().state, std::move(wait));
}

// Parent and child share one state, so a wait at any depth is recorded there and current names the
// frame to resume. Returning the child starts it at once.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& promise = child.promise();
    promise.parent = parent;
    promise.state = parent.promise().state;
    promise.state->current = child;
    return child;
}

// After logging, the coroutine goes on to its final suspend point, so a parent awaiting a failed
// step continues as if it had ended normally.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Write(LogLevel::Exception, "unknown exception in a routine");
    }
}

void* Routine::promise_type::operator new(std::size_t size) {
    return Recycler::Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Recycler::Give(frame, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle)
            handle.destroy();
        handle = other.Release();
    }
    return *this;
}

RoutineState::~RoutineState() {
    Component::ReleaseRoutine(*this);
}

void RoutineHandle::Stop() const {
    if (state)
        RoutineScheduler::Stop(*state);
}

void RoutineScheduler::Suspend(RoutineState& state, Wait wait) {
    state.waitFrame = Time::frameCount();
    switch (wait.kind) {
    case WaitKind::GameSeconds:
        // The deadline is fixed at suspension: waiting 1.5 seconds at game time 10 gives 11.5, so
        // a pass at 11.4 skips it and one at 11.6 resumes it.
        state.until = Time::timeAsDouble() + wait.seconds;
        break;
    case WaitKind::RealSeconds:
        state.until = Time::unscaledTimeAsDouble() + wait.seconds;
        break;
    default:
        state.until = 0;
    }
    state.wait = std::move(wait);
}

void RoutineScheduler::Finish(RoutineState& state) {
    // Set before the frame is destroyed, so a destructor in it that calls Stop on this routine
    // returns early.
    state.finished = true;
    Component::ReleaseRoutine(state);
    if (state.top) {
        // Destroying the outermost frame destroys the nested steps it holds.
        std::coroutine_handle<> top = std::exchange(state.top, {});
        state.current = {};
        top.destroy();
    }
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    state.current.resume();
    state.running = false;
    if (state.finished || state.stopRequested)
        Finish(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.finished)
        return;
    // A running frame must not be destroyed under its own code; Resume acts on the request once it
    // suspends.
    if (state.running)
        state.stopRequested = true;
    else
        Finish(state);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto state = std::allocate_shared<RoutineState>(RecyclingAllocator<RoutineState>{});
    Routine::Handle top = routine.Release();
    // Must precede Resume, as the first co_await reads the state from the promise.
    top.promise().state = state.get();
    state->top = top;
    state->current = top;
    owner.AdoptRoutine(*state);
    Resume(*state);
    if (!state->finished)
        active.push_back(state);
    return RoutineHandle(state);
}

template <class Ready> void RoutineScheduler::ResumeWhere(Ready ready) {
    // Routines started during the pass are appended and wait from this frame, so they are not
    // resumed again here; indexes stay valid while the list grows.
    for (size_t i = 0; i < active.size(); ++i) {
        // The list holds the state until the pass ends, even if the list grows meanwhile.
        RoutineState* state = active[i].get();
        if (!state->finished && !state->running && ready(*state))
            Resume(*state);
    }
    // Erasing during the walk would shift the indexes. Routines stopped between passes also stay
    // listed until here, so RunningCount has to filter them.
    std::erase_if(active, [](const std::shared_ptr<RoutineState>& state) { return state->finished; });
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeWhere([](const RoutineState& state) { return state.wait.kind == WaitKind::FixedStep; });
}

void RoutineScheduler::ResumeFrame() {
    int64_t frame = Time::frameCount();
    double gameNow = Time::timeAsDouble();
    double realNow = Time::unscaledTimeAsDouble();
    ResumeWhere([&](const RoutineState& state) {
        // A wait begun in frame 10 is first tested in frame 11.
        if (state.waitFrame >= frame)
            return false;
        switch (state.wait.kind) {
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            return gameNow >= state.until;
        case WaitKind::RealSeconds:
            return realNow >= state.until;
        case WaitKind::Until:
            // A missing predicate counts as a wait already met, for While as well.
            return !state.wait.predicate || state.wait.predicate();
        case WaitKind::While:
            return !state.wait.predicate || !state.wait.predicate();
        case WaitKind::FixedStep:
            return false;
        }
        return false;
    });
}

void RoutineScheduler::StopEverything() {
    for (const std::shared_ptr<RoutineState>& state : active)
        Stop(*state);
    active.clear();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(
        active.begin(), active.end(), [](const std::shared_ptr<RoutineState>& s) { return !s->finished; }));
}

} // namespace Quellhorn::Engine
