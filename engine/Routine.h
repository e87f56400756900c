#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quellhorn::Engine {

class Component;

// What a suspended routine waits for.
enum class WaitKind { Frame, GameSeconds, RealSeconds, FixedStep, Until, While };

// A wait to `co_await` inside a routine. Every wait lasts at least until the next frame.
struct Wait {
    WaitKind kind = WaitKind::Frame;
    double seconds = 0;
    std::function<bool()> predicate;
};

// Resumes after the next frame's update pass.
inline Wait WaitFrame() {
    return {WaitKind::Frame, 0, {}};
}
// Resumes once `seconds` of game time have passed; game time stands while time is stopped.
inline Wait WaitSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
// Resumes once `seconds` of real time have passed.
inline Wait WaitRealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
// Resumes after the next fixed (physics) step.
inline Wait WaitFixedStep() {
    return {WaitKind::FixedStep, 0, {}};
}
// Resumes in the first routine pass, from the next frame on, where `predicate` holds.
inline Wait WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}
// Resumes in the first routine pass, from the next frame on, where `predicate` no longer holds.
inline Wait WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::While, 0, std::move(predicate)};
}

// The scheduler's record of one running routine, nested steps included.
struct RoutineState {
    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();

    std::coroutine_handle<> top;     // the outermost frame; destroying it ends every nested step
    std::coroutine_handle<> current; // the innermost frame, resumed when the wait ends
    Wait wait;
    double until = 0;
    int64_t waitFrame = 0;
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
    // The component that started it, while the routine runs, and its neighbours in that
    // component's list of routines.
    Component* owner = nullptr;
    RoutineState* previousOfOwner = nullptr;
    RoutineState* nextOfOwner = nullptr;
};

// A timed routine: a C++20 coroutine written as a component member function. It can
// `co_await` a `Wait` or another `Routine` (a nested step that ends with its parent). Routines
// must not be lambdas with captures: their frames outlive the call that made them.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };
    struct WaitAwaiter {
        Wait wait;
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle waiting) noexcept;
        void await_resume() noexcept {}
    };
    struct NestedAwaiter {
        Handle child;
        ~NestedAwaiter() {
            if (child)
                child.destroy();
        }
        bool await_ready() noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        WaitAwaiter await_transform(Wait wait) noexcept { return {std::move(wait)}; }
        // Frames come from the recycler: thousands of short routines a second allocate nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        NestedAwaiter await_transform(Routine nested) noexcept { return {nested.Release()}; }
    };

    Routine(Routine&& other) noexcept : handle(other.Release()) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine() {
        if (handle)
            handle.destroy();
    }

    // Gives up ownership of the coroutine frame.
    Handle Release() noexcept { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle made) : handle(made) {}
    Handle handle;
};

// The caller's view of a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> routineState) : state(std::move(routineState)) {}
    // True until the routine has finished or been stopped.
    bool IsRunning() const { return state && !state->finished; }
    // Ends the routine; a routine stopping itself ends at its next wait.
    void Stop() const;

private:
    std::shared_ptr<RoutineState> state;
};

// Keeps every running routine and resumes them when their waits end. Owned by the engine; the
// frame calls `ResumeFixedStep` after each fixed step and `ResumeFrame` in the routine pass.
class RoutineScheduler {
public:
    RoutineHandle Start(Component& owner, Routine routine);
    void ResumeFixedStep();
    void ResumeFrame();
    // Ends every routine (engine shutdown).
    void StopEverything();
    size_t RunningCount() const;

    static void Stop(RoutineState& state);
    static void Suspend(RoutineState& state, Wait wait);

private:
    static void Resume(RoutineState& state);
    static void Finish(RoutineState& state);
    template <class Ready> void ResumeWhere(Ready ready);

    std::vector<std::shared_ptr<RoutineState>> active;
};

} // namespace Quellhorn::Engine
