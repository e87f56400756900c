#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace Quellhorn::Engine {
class Button;
class GameObject;
class Label;
class RectTransform;
class Selectable;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {
class AbilityData;
class AbilityManager;
} // namespace Quellhorn::Core::Abilities

namespace Quellhorn::Core::Abilities::UI {

// One card of the level-up window: the ability's icon, title and description, a badge with the
// level the pick leads to ("NEW!", "LVL n" or "EVO"), the partner ability an evolution needs, and
// a shine stripe that sweeps across when the card appears. It owns nothing but its looks; a press
// is handed to the window through `onAbilitySelected`. Cards are reused by the window, so every
// field is rewritten by `SetData`.
class AbilityCardBehavior : public Engine::Component {
public:
    // Real seconds of the shine's sweep.
    static constexpr float SHINE_DURATION = 0.5f;

    // Design-time references; any may be empty.
    Engine::Ref<Engine::UiImage> abilityIcon;
    Engine::Ref<Engine::Label> titleText;
    Engine::Ref<Engine::Label> descriptionText;
    Engine::Ref<Engine::Label> levelText;
    Engine::Ref<Engine::UiImage> levelBackgroundImage;
    // Design-time: the badge's colour for a next level, a new ability and an evolution.
    Engine::Color levelBackgroundColor = Engine::Color::FromBytes(0x26, 0x46, 0x53);
    Engine::Color levelBackgroundNewColor = Engine::Color::FromBytes(0x2a, 0x9d, 0x8f);
    Engine::Color levelBackgroundEvoColor = Engine::Color::FromBytes(0xe7, 0x6f, 0x51);
    // Design-time: shown with the partner's icon when the ability evolves with another one.
    Engine::Ref<Engine::GameObject> evolutionBlock;
    Engine::Ref<Engine::UiImage> evolutionIcon;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::RectTransform> shineRect;
    Engine::Ref<Engine::UiImage> iconBackgroundImage;
    // Design-time: the icon background of a plain ability and of an evolution.
    Engine::Color iconBackgroundColor = Engine::Color::FromBytes(0xe9, 0xc4, 0x6a);
    Engine::Color iconBackgroundEvoColor = Engine::Color::FromBytes(0xf4, 0xa2, 0x61);
    // Design-time: where the manager is asked for an evolution's partner; empty means the run's.
    Engine::Ref<AbilityManager> abilityManager;

    // Called with the card's record when it is pressed; set by the window.
    std::function<void(AbilityData&)> onAbilitySelected;

    // The record on show (owned by the catalogue), or null before the first `SetData`.
    AbilityData* Data() const { return data; }
    // The button's selectable part, or null.
    Engine::Selectable* Selectable() const;
    // The badge's text, as the player reads it.
    const std::string& LevelText() const;
    // Whether the evolution hint is shown.
    bool ShowsEvolution() const;

    // Sets the press handler.
    void Init(std::function<void(AbilityData&)> callback);
    // Shows `record` at its saved 0-based `level` (-1 when not owned).
    void SetData(AbilityData& record, int level);
    // Sweeps the shine across after `delay` real seconds.
    void Show(float delay);
    // The press: the click sound, then `onAbilitySelected`.
    void OnAbilitySelected();

    // Listens to the button and takes the shine's resting place.
    void OnCreate() override;
    // Stops the shine.
    void OnDestroy() override;

private:
    AbilityData* data = nullptr;
    Engine::Vector2 shineStartPosition{};
    std::shared_ptr<Easing::IEasingCoroutine> shine;
};

} // namespace Quellhorn::Core::Abilities::UI
