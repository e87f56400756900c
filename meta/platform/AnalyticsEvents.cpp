/*
 * Turns game moments into named events and hands them to one process-wide sink. The run events
 * read mode and tier from the session manager at the moment of the call, so the session must still
 * hold the run's values then; the other two carry only what the caller passes. Everything goes
 * through `Send`, which drops the event when no sink is set.
 */
#include "meta/platform/AnalyticsEvents.h"

#include "engine/StartupHooks.h"
#include "meta/platform/MockAnalyticsService.h"
#include "meta/session/DifficultyTier.h"
#include "meta/session/GameSessionManager.h"
#include "meta/session/RunMode.h"

namespace Quellhorn::Meta::Platform {

namespace {

constexpr const char* UNKNOWN = "unknown";

std::shared_ptr<IAnalyticsService> service = std::make_shared<MockAnalyticsService>();

// A new process start drops whatever sink was bound before, along with the events it recorded.
Engine::StartupHook resetService{Engine::StartupPhase::ProcessStart,
                                 [] { service = std::make_shared<MockAnalyticsService>(); }};

// The tier's name as the events spell it; a stored value outside the tiers is unknown.
std::string TierName(Session::DifficultyTier tier) {
    switch (tier) {
    case Session::DifficultyTier::Easy:
        return "Easy";
    case Session::DifficultyTier::Normal:
        return "Normal";
    case Session::DifficultyTier::Hard:
        return "Hard";
    case Session::DifficultyTier::Nightmare:
        return "Nightmare";
    }
    // Reached only by a number cast to the enum that matches no tier; the switch has no default,
    // so compilers can warn when a new tier lacks a case.
    return UNKNOWN;
}

void Send(const char* name, const AnalyticsParameters& parameters) {
    if (service)
        service->LogEvent(name, parameters);
}

} // namespace

IAnalyticsService* AnalyticsEvents::Service() {
    return service.get();
}

void AnalyticsEvents::Bind(std::shared_ptr<IAnalyticsService> bound) {
    // A null argument still leaves a working sink, so `Service` is not null after a bind.
    service = bound ? std::move(bound) : std::make_shared<MockAnalyticsService>();
}

void AnalyticsEvents::Initialize() {
    if (service)
        service->Initialize();
}

void AnalyticsEvents::LogRunStart() {
    const Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    Send("run_start", {{"mode", session ? Session::RunModeName(session->GetRunMode()) : UNKNOWN},
                       {"difficulty", session ? TierName(session->Difficulty()) : UNKNOWN}});
}

void AnalyticsEvents::LogRunEnd(bool victory) {
    const Session::GameSessionManager* session = Session::GameSessionManager::Instance();
    // Sent as 1 or 0 because `AnalyticsValue` holds whole numbers and texts, not booleans.
    Send("run_end", {{"victory", victory ? 1 : 0},
                     {"mode", session ? Session::RunModeName(session->GetRunMode()) : UNKNOWN}});
}

void AnalyticsEvents::LogBossKilled(int32_t talentPoints) {
    Send("boss_killed", {{"talent_points", talentPoints}});
}

void AnalyticsEvents::LogTalentUnlock(const std::string& nodeId) {
    Send("talent_unlock", {{"node_id", nodeId}});
}

} // namespace Quellhorn::Meta::Platform
