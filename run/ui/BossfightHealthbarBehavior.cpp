/*
 * Shows a boss's name and draws its health as a mask cut from the right, driven by the boss's own
 * events. Init sets the name and a full bar, Show fades it in, and SetBoss subscribes to the boss,
 * whose health reports then reach SetProgress. The boss's death empties the bar and unsubscribes,
 * but the bar stays on screen until Hide is called.
 */
#include "run/ui/BossfightHealthbarBehavior.h"

#include "core/easing/EasingExtensions.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Quellhorn::Core {

void BossfightHealthbarBehavior::Init(const Enemy::BossfightData* data) {
    if (Engine::Label* label = bossNameLabel.Get())
        label->SetText(data ? data->displayName : std::string());
    SetProgress(1);
}

void BossfightHealthbarBehavior::Show() {
    gameObject().SetActive(true);
    // A fade-out still running from Hide would go on lowering the alpha and then deactivate the
    // bar just shown.
    Easing::EasingExtensions::StopIfExists(fade);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        fade = Easing::EasingExtensions::DoAlpha(*group, 1, FADE_DURATION);
    }
}

void BossfightHealthbarBehavior::Hide() {
    Easing::EasingExtensions::StopIfExists(fade);
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        gameObject().SetActive(false);
        return;
    }
    // The bar may be gone before the fade ends, so the finish callback holds a Ref and checks it
    // instead of using `this`.
    Engine::Ref<Engine::GameObject> self = &gameObject();
    fade = Easing::EasingExtensions::DoAlpha(*group, 0, FADE_DURATION);
    fade->SetOnFinish([self] {
        if (Engine::GameObject* bar = self.Get())
            bar->SetActive(false);
    });
    // Without a routine host the fade never runs: the bar goes at once.
    if (!Easing::EasingExtensions::ExistsAndActive(fade))
        gameObject().SetActive(false);
}

void BossfightHealthbarBehavior::SetBoss(Enemy::EnemyBehavior* followed) {
    // Letting go first keeps at most one boss subscribed, and following the same boss twice does
    // not double its listeners.
    Release();
    if (!followed)
        return;
    boss = followed;
    followed->onEnemyDied.Add(this, &BossfightHealthbarBehavior::OnBossDied);
    followed->onHealthChanged.Add(this, &BossfightHealthbarBehavior::OnBossHealthChanged);
}

void BossfightHealthbarBehavior::SetProgress(float value) {
    // The killing hit leaves the health below 0; a boss of no health would divide by 0.
    progress = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    Engine::RectMask* mask = rectMask.Get();
    if (!mask)
        return;
    Engine::RectTransform* rect = mask->gameObject().GetComponent<Engine::RectTransform>();
    const float width = rect ? rect->rect().width : 0;
    Engine::Insets padding = mask->padding();
    // With a width of 200 and a progress of 0.25 the right padding is 150, leaving the left 50
    // visible; without a rect the width is 0 and nothing is cut.
    padding.right = (1 - progress) * width;
    mask->SetPadding(padding);
}

void BossfightHealthbarBehavior::OnBossHealthChanged(float hp, float maxHP) {
    SetProgress(maxHP > 0 ? hp / maxHP : 0);
}

void BossfightHealthbarBehavior::OnBossDied(Enemy::EnemyBehavior&) {
    SetProgress(0);
    Release();
}

// Can be called repeatedly: with no boss, or one already gone, there is nothing to unsubscribe and
// just the reference is reset.
void BossfightHealthbarBehavior::Release() {
    if (Enemy::EnemyBehavior* followed = boss.Get()) {
        followed->onEnemyDied.Remove(this, &BossfightHealthbarBehavior::OnBossDied);
        followed->onHealthChanged.Remove(this, &BossfightHealthbarBehavior::OnBossHealthChanged);
    }
    boss.Reset();
}

void BossfightHealthbarBehavior::OnDestroy() {
    Release();
}

} // namespace Quellhorn::Core
