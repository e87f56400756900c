#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

namespace Quellhorn::Engine {
class Label;
class Slider;
} // namespace Quellhorn::Engine

namespace Quellhorn::UI {

// The loading scene's display of the scene change under way: a bar and a percent label that
// follow the reported progress and a label that shows the reported status. It listens to the
// progress channel only while enabled and shows its current values as soon as it is enabled, so
// a screen that appears mid-change is right at once. Any of its three parts may be missing.
class LoadingScreenBehavior : public Engine::Component {
public:
    // Design-time: the bar whose value is the progress (its range should be 0 to 1).
    Engine::Ref<Engine::Slider> progressBar;
    // Design-time: the label that shows the status text.
    Engine::Ref<Engine::Label> statusLabel;
    // Design-time: the label that shows the progress in whole per cent, as "38%".
    Engine::Ref<Engine::Label> percentLabel;

    // The percent text of `progress`: progress x 100 rounded to the nearest integer, ties to even.
    static std::string PercentText(float progress);

    // Subscribes to the channel and shows its current values.
    void OnEnable() override;
    // Unsubscribes from the channel.
    void OnDisable() override;

private:
    void HandleProgressChanged(float progress);
    void HandleStatusChanged(const std::string& status);
};

} // namespace Quellhorn::UI
