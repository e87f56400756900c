#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class CanvasGroup;
class RectTransform;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {
class AbilityManager;
}

namespace Quellhorn::Core::Abilities::UI {

class AbilityIndicatorBehavior;

// A row of the owned abilities of one kind, active or passive, in the order they were gained,
// each with its level (evolutions show none), followed by empty frames up to the kind's capacity.
// It is shown while the level-up window or the pause window is open and fades in real time, as
// game time stands still then. The row makes its slots from the slot template as it needs them:
// it grows with a capacity that rises during the run and with more owned abilities than slots.
class AbilitiesIndicatorsListBehavior : public Engine::Component {
public:
    // Real seconds of the row's fades.
    static constexpr float FADE_DURATION = 0.2f;

    // Design-time: whether the row shows active abilities (else passive ones).
    bool isActiveaAbilities = true;
    // Design-time: makes one slot as a child of the given row.
    std::function<AbilityIndicatorBehavior&(Engine::RectTransform& row)> slotTemplate;
    // Design-time: the row's group alpha; may be empty.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // Design-time: the manager asked for owned abilities; empty means the run's.
    Engine::Ref<AbilityManager> abilityManager;

    // The slots made so far, in order.
    const std::vector<Engine::Ref<AbilityIndicatorBehavior>>& Indicators() const { return indicators; }

    // Makes one slot per unit of the kind's capacity as it stands now.
    void Init();
    // Fills the slots with the owned abilities of the row's kind and frames the free capacity.
    void Refresh();
    // Activates the row and fades it in.
    void Show();
    // Fades the row out, then deactivates it.
    void Hide();

    // Starts clear, then `Init`.
    void OnCreate() override;
    // Stops the fade.
    void OnDestroy() override;

private:
    AbilityManager* Manager() const;
    int Capacity() const;
    void GrowTo(int count);

    std::vector<Engine::Ref<AbilityIndicatorBehavior>> indicators;
    std::shared_ptr<Easing::IEasingCoroutine> fade;
};

} // namespace Quellhorn::Core::Abilities::UI
