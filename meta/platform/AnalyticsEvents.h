#pragma once

#include "meta/platform/IAnalyticsService.h"

#include <memory>
#include <string>

namespace Quellhorn::Meta::Platform {

// The front over the analytics sink: the game's four events, with their parameters in a fixed
// order. A do-nothing sink is bound from process start, so nothing here ever leaves the machine.
class AnalyticsEvents {
public:
    // The bound sink, or null.
    static IAnalyticsService* Service();
    // Binds `service` (a new do-nothing sink when null).
    static void Bind(std::shared_ptr<IAnalyticsService> service = nullptr);
    // Starts the bound sink.
    static void Initialize();
    // "run_start": the mode's and the tier's names, "unknown" without a session manager.
    static void LogRunStart();
    // "run_end": 1 or 0, and the mode's name.
    static void LogRunEnd(bool victory);
    // "boss_killed": the talent points the boss awarded.
    static void LogBossKilled(int32_t talentPoints);
    // "talent_unlock": the node unlocked.
    static void LogTalentUnlock(const std::string& nodeId);
};

} // namespace Quellhorn::Meta::Platform
