#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quellhorn::Engine {
class GameObject;
class RectTransform;
class Sprite;
class UiImage;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core::Abilities {
class AbilityData;
}

namespace Quellhorn::Core::UI::Chest {

class ChestAbilityBehavior;

// One reel line of the chest window. Launched, it grows from nothing to its height, then icons of
// the abilities the chest could have given scroll across it from its start mark to its end mark,
// one every spacing ÷ speed seconds, until its stop timer ends (or the window skips the wait): the
// icons go, a spark flashes, the reward's icon and title show and the popup sound plays at the
// line's pitch. Everything counts real time, because game time is stopped behind the window. The
// scrolling icons are made once (ten, more only if ever needed) and reused.
class ChestLineBehavior : public Engine::Component {
public:
    // Icons made at creation.
    static constexpr int ICON_POOL_SIZE = 10;
    // Real seconds of the growth, and of the spark's flash.
    static constexpr float GROW_DURATION = 0.1f;
    static constexpr float SPARK_DURATION = 0.2f;

    // Design-time: the line itself, its tinted image, the reward's preview and the spark.
    Engine::Ref<Engine::RectTransform> lineRect;
    Engine::Ref<Engine::UiImage> lineImage;
    Engine::Ref<ChestAbilityBehavior> abilityPreview;
    Engine::Ref<Engine::GameObject> sparkObject;
    // Design-time: the marks where scrolling icons enter and leave (anchored positions under the
    // line), the distance between two icons and their speed, canvas units and units per second.
    Engine::Ref<Engine::RectTransform> lineStartPosition;
    Engine::Ref<Engine::RectTransform> lineEndPositon;
    float abilitiesSpacing = 180;
    float abilitiesSpeed = 1400;
    // Design-time: makes one scrolling icon as a child of the line.
    std::function<Engine::UiImage&(Engine::RectTransform& line)> iconTemplate;

    // Shows the line for `selectedAbility` (a catalogue record), scrolling the icons of
    // `abilities` (catalogue records) from `startDelay` real seconds on, in `color`, to stop
    // `animationDuration` real seconds after this call and sound at `pitch`.
    void Launch(const std::vector<Abilities::AbilityData*>& abilities,
                const Abilities::AbilityData& selectedAbility, float animationDuration, float startDelay,
                Engine::Color color, float pitch);
    // Ends the growth and, while the line still turns, stops it at once.
    void ForceFinish();
    // Clears the icons, flashes the spark, shows the reward and plays its sound.
    void StopScrolling();

    // True from `Launch` until the line has stopped.
    bool IsRunning() const { return running; }
    // True once the reward is on show.
    bool IsRewardShown() const;
    // The reward of the last launch, or null.
    const Abilities::AbilityData* Reward() const { return reward; }
    // Scrolling icons on show now.
    int ScrollingIconCount() const;
    // The line's pitch of the last launch.
    float Pitch() const { return pitch; }

    // Makes the icon pool and takes the line's full height.
    void OnCreate() override;
    // Stops the timers, tweens and the scrolling.
    void OnDestroy() override;

private:
    Engine::UiImage& TakeIcon();
    void StartScrolling();
    void SpawnIcon();
    void StopTweens();

    std::vector<Engine::Ref<Engine::UiImage>> iconPool;
    std::vector<const Engine::Sprite*> abilityIcons;
    std::vector<std::shared_ptr<Easing::IEasingCoroutine>> iconTweens;
    std::shared_ptr<Easing::IEasingCoroutine> scrolling;
    std::shared_ptr<Easing::IEasingCoroutine> stopTimer;
    std::shared_ptr<Easing::IEasingCoroutine> heightTween;
    std::shared_ptr<Easing::IEasingCoroutine> sparkTimer;
    const Abilities::AbilityData* reward = nullptr;
    float lineHeight = 0;
    float abilityMoveDuration = 0;
    float abilitySpawnDelay = 0;
    float pitch = 1;
    bool running = false;
};

} // namespace Quellhorn::Core::UI::Chest
