#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "meta/session/DifficultyTier.h"
#include "meta/session/RunMode.h"

#include <optional>
#include <utility>

namespace Quellhorn::Engine {
class Label;
}

namespace Quellhorn::Meta::Hud {

// The run's badge: the mode played and its tier, "Endless · Hard".
class DifficultyBadgeHudBehavior : public Engine::Component {
public:
    // Design-time; nothing is shown without it.
    Engine::Ref<Engine::Label> badgeLabel;

    void OnUpdate() override;

private:
    // The mode and tier the label shows (none: no session), so the text is made only on a change.
    std::optional<std::pair<Session::RunMode, Session::DifficultyTier>> shown;
    bool shownOnce = false;
};

} // namespace Quellhorn::Meta::Hud
