#pragma once

#include "meta/platform/IAnalyticsService.h"

namespace Quellhorn::Meta::Platform {

// The analytics sink the game binds: nothing leaves the machine. The events it was given stay in
// memory (the latest `MaxRecorded`) so that tests can read what would have been sent.
class MockAnalyticsService : public IAnalyticsService {
public:
    static constexpr size_t MaxRecorded = 256;

    struct LoggedEvent {
        std::string name;
        AnalyticsParameters parameters;
    };
    // What `LogEvent` received, oldest first.
    std::vector<LoggedEvent> events;

    bool IsReady() const override { return true; }
    void Initialize() override {}
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override {
        if (events.size() >= MaxRecorded)
            events.erase(events.begin());
        events.push_back({eventName, parameters});
    }
};

} // namespace Quellhorn::Meta::Platform
