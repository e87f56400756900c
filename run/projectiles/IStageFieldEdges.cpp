/*
 * Holds the one registered stage field in a file-local `Ref`, which `SetCurrent` replaces, null
 * included, and an engine start empties.
 */
#include "run/projectiles/IStageFieldEdges.h"

#include "engine/StartupHooks.h"

namespace Quellhorn::Core {

namespace {

Engine::Ref<IStageFieldEdges> current;

Engine::StartupHook clearField{Engine::StartupPhase::ProcessStart, [] { current.Reset(); }};

} // namespace

const IStageFieldEdges* IStageFieldEdges::Current() {
    return current.Get();
}

void IStageFieldEdges::SetCurrent(IStageFieldEdges* field) {
    current = field;
}

} // namespace Quellhorn::Core
