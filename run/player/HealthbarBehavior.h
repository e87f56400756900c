#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace Quellhorn::Engine {
class GameObject;
class SpriteRenderer;
} // namespace Quellhorn::Engine

namespace Quellhorn::Core::Easing {
class IEasingCoroutine;
}

namespace Quellhorn::Core {

// The world-space bar over the hero: it owns the hero's health points and their maximum, draws
// the filled part by sliding and squeezing a mask over the fill sprite, and shows or hides itself
// with a short alpha fade. The hero's health lives here rather than in the hero because every
// change of it must also change the picture, and keeping both in one place means they never
// disagree. With `autoShowOnChaned` a hit shows the bar; with `autoHideWhenMax` a full bar hides.
class HealthbarBehavior : public Engine::Component {
public:
    // Seconds of the show and hide fades.
    static constexpr float FADE_DURATION = 0.3f;

    // Design-time: the fill and background sprites whose alpha the fades set; either may be empty.
    Engine::Ref<Engine::SpriteRenderer> fillImage;
    Engine::Ref<Engine::SpriteRenderer> backgroundImage;
    // Design-time: the mask over the fill, slid left and narrowed as health drops; may be empty.
    Engine::Ref<Engine::GameObject> maskTransform;
    // Design-time: how far left (local units) the mask slides at 0 health.
    float maskMaxPosition = 0.5f;
    // Design-time: the mask's local x scale at full health.
    float maskMaxScale = 1;

    // Health points at full health.
    float MaxHP() const { return maxHP; }
    // Health points now, 0 to MaxHP.
    float HP() const { return hp; }
    // True at or below 0 health.
    bool IsZero() const { return hp <= 0; }
    // True at full health.
    bool IsMax() const { return maxHP <= hp; }
    // True while the bar is (or is fading to) shown.
    bool IsShown() const { return isShown; }

    // Sets both the maximum and the health to `maxHP` and redraws.
    virtual void Init(float maxHP);
    // Whether a hit that leaves health above 0 shows a hidden bar.
    virtual void SetAutoShowOnChanged(bool value);
    // Whether a full bar hides; hides at once when the bar is full now.
    virtual void SetAutoHideWhenMax(bool value);
    // Adds `value` health points (a negative value subtracts its size), never above the maximum.
    virtual void AddHP(float value);
    // Adds `percent` of the maximum.
    virtual void AddPercentage(float percent);
    // Takes `value` health points (a negative value adds its size), never below 0; at 0 the bar
    // hides.
    virtual void Subtract(float value);
    // Refills from 0 to full over `duration` seconds of game time and shows the bar; 0 or less
    // refills at once.
    virtual void ResetHP(float duration);
    // Sets the maximum; with `scaleHP` the health keeps its share of the maximum.
    virtual void ChangeMaxHP(float newMaxHP, bool scaleHP);
    // Places the mask for the current share of health.
    virtual void Redraw();
    // Fades the bar in.
    virtual void Show();
    // Fades the bar out.
    virtual void Hide();
    // Hides the bar at once.
    virtual void ForceHide();
    // Sets the alpha of the fill and background sprites.
    virtual void SetAlpha(float alpha);

private:
    void FadeTo(float alpha);

    float maxHP = 1;
    float hp = 1;
    bool autoShowOnChaned = false;
    bool autoHideWhenMax = false;
    bool isShown = true;
    std::shared_ptr<Easing::IEasingCoroutine> fadeTween;
    std::shared_ptr<Easing::IEasingCoroutine> resetTween;
};

} // namespace Quellhorn::Core
