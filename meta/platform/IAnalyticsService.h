#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Quellhorn::Meta::Platform {

// One event parameter's value: a whole number or a text.
using AnalyticsValue = std::variant<int32_t, std::string>;
// An event's parameters, keys in the order they are sent.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// An analytics sink that receives named events.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual bool IsReady() const = 0;
    virtual void Initialize() = 0;
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

} // namespace Quellhorn::Meta::Platform
