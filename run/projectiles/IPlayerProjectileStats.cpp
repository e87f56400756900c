/*
 * Keeps the registered source of projectile multipliers in a file-local `Ref` and answers the
 * static queries from it. Each query looks the source up again, so a new registration counts from
 * the next call.
 */
#include "run/projectiles/IPlayerProjectileStats.h"

#include "engine/StartupHooks.h"

namespace Quellhorn::Core {

namespace {

Engine::Ref<IPlayerProjectileStats> current;

// Static storage outlives an engine run, so a restart within one process would otherwise begin
// with the old registration.
Engine::StartupHook clearStats{Engine::StartupPhase::ProcessStart, [] { current.Reset(); }};

} // namespace

const IPlayerProjectileStats* IPlayerProjectileStats::Current() {
    return current.Get();
}

void IPlayerProjectileStats::SetCurrent(IPlayerProjectileStats* stats) {
    current = stats;
}

float IPlayerProjectileStats::CurrentSizeMultiplier() {
    const IPlayerProjectileStats* stats = Current();
    return stats ? stats->SizeMultiplier() : 1.0f;
}

float IPlayerProjectileStats::CurrentProjectileSpeedMultiplier() {
    const IPlayerProjectileStats* stats = Current();
    return stats ? stats->ProjectileSpeedMultiplier() : 1.0f;
}

float IPlayerProjectileStats::CurrentDurationMultiplier() {
    const IPlayerProjectileStats* stats = Current();
    return stats ? stats->DurationMultiplier() : 1.0f;
}

} // namespace Quellhorn::Core
