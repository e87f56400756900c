#pragma once

#include <functional>

namespace Quellhorn::Engine {

// When a start-up hook runs. Every engine start runs them again, so each test that starts an
// engine begins from cleared statics.
enum class StartupPhase {
    ProcessStart = 0,     // as the engine is made: clear static instances
    BeforeFirstScene = 1, // before the first scene loads
    AfterFirstScene = 2,  // after the first scene has loaded
};

// The process-wide list of start-up hooks, run in registration order within a phase.
class StartupHooks {
public:
    static void Add(StartupPhase phase, std::function<void()> hook);
    static void Run(StartupPhase phase);
};

// Registers a hook from a static object: `static StartupHook clear{StartupPhase::ProcessStart, &F};`
struct StartupHook {
    StartupHook(StartupPhase phase, std::function<void()> hook) { StartupHooks::Add(phase, std::move(hook)); }
};

} // namespace Quellhorn::Engine
