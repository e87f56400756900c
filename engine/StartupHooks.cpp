/*
 * Stores start-up hooks in one process-wide list, which Run scans in registration order without
 * removing any, so they can run again.
 */
#include "engine/StartupHooks.h"

#include <utility>
#include <vector>

namespace Quellhorn::Engine {

namespace {
// Built on first use, as static StartupHook objects may register before main.
std::vector<std::pair<StartupPhase, std::function<void()>>>& Hooks() {
    static std::vector<std::pair<StartupPhase, std::function<void()>>> hooks;
    return hooks;
}
} // namespace

void StartupHooks::Add(StartupPhase phase, std::function<void()> hook) {
    Hooks().emplace_back(phase, std::move(hook));
}

void StartupHooks::Run(StartupPhase phase) {
    // Index walk: a hook may register further hooks.
    for (size_t i = 0; i < Hooks().size(); ++i)
        if (Hooks()[i].first == phase)
            Hooks()[i].second();
}

} // namespace Quellhorn::Engine
