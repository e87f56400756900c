#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

namespace Quellhorn::Engine {
class Label;
}

namespace Quellhorn::Meta::Windows {

// The lobby's local bests: the best daily score and the most endless loops survived. One added at
// run time has no labels and shows nothing.
class LocalPersonalBestBehavior : public Engine::Component {
public:
    // Design-time; each may be absent.
    Engine::Ref<Engine::Label> dailyBestLabel;
    Engine::Ref<Engine::Label> endlessBestLabel;
    std::string dailyFormat = "Daily best: {0}";
    std::string endlessFormat = "Endless best: {0} loops";

    void OnEnable() override { Refresh(); }
    // Reads both bests from the save.
    void Refresh();
};

} // namespace Quellhorn::Meta::Windows
