/*
 * Keeps the last reported progress and status in static storage and raises an event for each, so
 * the code that changes scenes and the screen that shows it need not know each other. Reset goes
 * through Report and so notifies listeners too.
 */
#include "run/shell/LoadingProgressReporter.h"

#include "engine/Math.h"
#include "engine/StartupHooks.h"

namespace Quellhorn::UI {

namespace {

float progressValue = 0;
std::string statusText = LoadingProgressReporter::DEFAULT_STATUS;

// Clearing the events also drops listeners left over from an earlier start in the same process.
Engine::StartupHook resetValues{Engine::StartupPhase::ProcessStart, [] {
                                    progressValue = 0;
                                    statusText = LoadingProgressReporter::DEFAULT_STATUS;
                                    LoadingProgressReporter::OnProgressChanged().Clear();
                                    LoadingProgressReporter::OnStatusChanged().Clear();
                                }};

} // namespace

float LoadingProgressReporter::Progress() {
    return progressValue;
}

const std::string& LoadingProgressReporter::Status() {
    return statusText;
}

// A function-local static is built on first use, so static initialisers elsewhere can call this in
// any order.
Engine::Event<float>& LoadingProgressReporter::OnProgressChanged() {
    static Engine::Event<float> event;
    return event;
}

Engine::Event<const std::string&>& LoadingProgressReporter::OnStatusChanged() {
    static Engine::Event<const std::string&> event;
    return event;
}

void LoadingProgressReporter::Report(float progress, std::string_view status) {
    // Out-of-range input is pulled in, so 1.2 is stored and announced as 1.
    progressValue = Engine::Mathf::Clamp01(progress);
    if (!status.empty())
        statusText = std::string(status);
    // Both values are stored by now, so a progress listener that reads Status already gets the new
    // text.
    OnProgressChanged().Invoke(progressValue);
    if (!status.empty())
        OnStatusChanged().Invoke(statusText);
}

void LoadingProgressReporter::Reset() {
    Report(0, DEFAULT_STATUS);
}

} // namespace Quellhorn::UI
