#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace Quellhorn::Engine {
class Label;
class Sprite;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Meta::Hud {

// The run's held relics, one slot each: the relic's icon and name, or a faded empty slot. It
// looks at most four times a second, and not while the game is paused.
class RelicHudBehavior : public Engine::Component {
public:
    static constexpr float RefreshInterval = 0.25f;

    // Design-time slots; a label list shorter than the icons leaves the rest unlabelled.
    std::vector<Engine::Ref<Engine::UiImage>> slotIcons;
    std::vector<Engine::Ref<Engine::Label>> slotLabels;
    // Design-time; lives for the process. May be null.
    const Engine::Sprite* emptySlotSprite = nullptr;
    // Game seconds to the next look.
    float refreshTimer = 0;

    void OnUpdate() override;
    // Shows the held relics; nothing without the session's run record or the relics manager.
    void Refresh();
};

} // namespace Quellhorn::Meta::Hud
