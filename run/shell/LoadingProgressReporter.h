#pragma once

#include "engine/Event.h"

#include <string>
#include <string_view>

namespace Quellhorn::UI {

// The channel between a scene change and the loading screen: how far the change has come (0 to
// 1) and what it is doing, with an event for each. The values stay between changes; every change
// starts with Reset. They are back at 0 and "Loading..." at every engine start.
class LoadingProgressReporter {
public:
    // The text of a change that has just begun.
    static constexpr const char* DEFAULT_STATUS = "Loading...";

    // How far the change has come, 0 to 1.
    static float Progress();
    // What the change is doing.
    static const std::string& Status();
    // Raised with the progress by every Report.
    static Engine::Event<float>& OnProgressChanged();
    // Raised with the status by every Report that gives one.
    static Engine::Event<const std::string&>& OnStatusChanged();

    // Stores `progress` clamped to [0, 1] and, when it is not empty, `status`; then raises the
    // progress event and, only for a non-empty status, the status event.
    static void Report(float progress, std::string_view status);
    // Report(0, "Loading...").
    static void Reset();
};

} // namespace Quellhorn::UI
