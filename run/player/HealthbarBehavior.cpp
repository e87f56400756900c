/*
 * Keeps health between 0 and the maximum and turns it into a picture. Gains and losses meet in
 * AddHP and Subtract, which clamp, decide on showing or hiding, and end in Redraw for the mask.
 * Show and Hide share one fade, fadeTween, while a timed refill runs in resetTween and writes the
 * health on each step.
 */
#include "run/player/HealthbarBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "core/easing/EasingManager.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quellhorn::Core {

void HealthbarBehavior::Init(float value) {
    maxHP = value;
    hp = value;
    Redraw();
}

void HealthbarBehavior::SetAutoShowOnChanged(bool value) {
    autoShowOnChaned = value;
}

void HealthbarBehavior::SetAutoHideWhenMax(bool value) {
    autoHideWhenMax = value;
    if (maxHP == hp)
        ForceHide();
}

void HealthbarBehavior::AddHP(float value) {
    if (value < 0) {
        // The sign is flipped before handing over, so the two methods cannot bounce a value back
        // and forth.
        Subtract(-value);
        return;
    }
    hp += value;
    if (hp > maxHP) {
        hp = maxHP;
        if (autoHideWhenMax)
            Hide();
    }
    Redraw();
}

void HealthbarBehavior::AddPercentage(float percent) {
    AddHP(maxHP * percent / 100);
}

void HealthbarBehavior::Subtract(float value) {
    if (value < 0) {
        AddHP(-value);
        return;
    }
    hp -= value;
    if (hp <= 0) {
        hp = 0;
        Hide();
    } else if (autoShowOnChaned && !isShown) {
        Show();
    }
    Redraw();
}

void HealthbarBehavior::ResetHP(float duration) {
    Easing::EasingExtensions::StopIfExists(resetTween);
    if (duration > 0) {
        resetTween = Easing::EasingManager::DoFloat(0, maxHP, duration, [this](float value) {
            hp = value;
            Redraw();
        });
        resetTween->SetTarget(*this);
        Show();
    } else {
        hp = maxHP;
        Redraw();
    }
}

void HealthbarBehavior::ChangeMaxHP(float newMaxHP, bool scaleHP) {
    const float oldMaxHP = maxHP;
    // The new maximum is stored first so that AddHP clamps against it. Going from 50 of 100 to a
    // maximum of 150 adds 1.5 * 50 - 50 = 25, giving 75 of 150.
    maxHP = newMaxHP;
    // A bar without a positive maximum has no share of health to keep.
    if (scaleHP && oldMaxHP > 0)
        AddHP(newMaxHP / oldMaxHP * hp - hp);
    else
        Redraw();
}

void HealthbarBehavior::Redraw() {
    Engine::GameObject* mask = maskTransform.Get();
    if (!mask)
        return;
    // At 25 of 100 with the default mask values the ratio is 0.25, so x becomes -0.5 * 0.75 =
    // -0.375 and the x scale 0.25. A maximum of 0 draws an empty bar instead of dividing by zero.
    const float ratio = maxHP > 0 ? hp / maxHP : 0;
    Engine::Transform& place = mask->transform();
    place.SetLocalPosition({-maskMaxPosition * (1 - ratio), 0, 0});
    Engine::Vector3 scale = place.localScale();
    scale.x = ratio * maskMaxScale;
    place.SetLocalScale(scale);
}

void HealthbarBehavior::Show() {
    Redraw();
    isShown = true;
    FadeTo(1);
}

void HealthbarBehavior::Hide() {
    isShown = false;
    FadeTo(0);
}

void HealthbarBehavior::ForceHide() {
    isShown = false;
    Easing::EasingExtensions::StopIfExists(fadeTween);
    SetAlpha(0);
}

void HealthbarBehavior::SetAlpha(float alpha) {
    for (Engine::SpriteRenderer* image : {fillImage.Get(), backgroundImage.Get()}) {
        if (!image)
            continue;
        Engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

void HealthbarBehavior::FadeTo(float alpha) {
    Easing::EasingExtensions::StopIfExists(fadeTween);
    const Engine::SpriteRenderer* fill = fillImage.Get();
    // The fade starts from the alpha on screen, so reversing a half-finished fade does not jump.
    const float from = fill ? fill->color().a : 0;
    fadeTween =
        Easing::EasingManager::DoFloat(from, alpha, FADE_DURATION, [this](float value) { SetAlpha(value); });
    fadeTween->SetEasing(Easing::EasingType::SineOut)->SetTarget(*this);
}

} // namespace Quellhorn::Core
