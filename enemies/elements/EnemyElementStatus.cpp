#include "enemies/elements/EnemyElementStatus.h"

#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>

namespace Quellhorn::Gameplay {

int EnemyElementStatus::SlotOf(ElementType element) {
    switch (element) {
    case ElementType::Burn:
        return 0;
    case ElementType::Chill:
        return 1;
    case ElementType::Shock:
        return 2;
    default:
        return -1;
    }
}

ElementType EnemyElementStatus::ActiveElements() const {
    ElementType mask = ElementType::None;
    // The burn counts by its stacks alone: they outlive its end until the after-frame pass.
    if (burnStacks > 0)
        mask = mask | ElementType::Burn;
    if (HasElement(ElementType::Chill))
        mask = mask | ElementType::Chill;
    if (HasElement(ElementType::Shock))
        mask = mask | ElementType::Shock;
    return mask;
}

float EnemyElementStatus::DamageTakenMultiplier() const {
    float multiplier = 1;
    if (burnStacks > 0)
        multiplier += BURN_DAMAGE_TAKEN_PER_STACK * static_cast<float>(burnStacks);
    if (HasElement(ElementType::Chill))
        multiplier += CHILL_DAMAGE_TAKEN;
    return multiplier;
}

float EnemyElementStatus::SpeedMultiplier() const {
    return HasElement(ElementType::Chill) ? CHILL_SPEED : 1;
}

void EnemyElementStatus::ApplyElement(ElementType element, float duration) {
    const int slot = SlotOf(element);
    if (slot < 0)
        return;
    if (element == ElementType::Burn)
        burnStacks = std::min(burnStacks + 1, MaxBurnStacks);
    expiryTimes[static_cast<size_t>(slot)] = Engine::Time::time() + duration;
    stored |= 1u << slot;
    // Back into the passes it left while it held nothing.
    SetWantsUpdate(true);
    if (element == ElementType::Burn)
        SetWantsLateUpdate(true);
    if (element == ElementType::Chill)
        ShowChillToHolder();
}

void EnemyElementStatus::BindHolder(Core::Enemy::EnemyBehavior& enemy) {
    holder = &enemy;
    ShowChillToHolder();
}

void EnemyElementStatus::ShowChillToHolder() const {
    // Dropping an ended chill needs no word: its end is already past for the holder too.
    if (Core::Enemy::EnemyBehavior* enemy = holder.Get())
        enemy->SetChillEnd(GetExpiry(ElementType::Chill), stored & (1u << SlotOf(ElementType::Chill)));
}

bool EnemyElementStatus::HasElement(ElementType element) const {
    const int slot = SlotOf(element);
    if (slot < 0 || !(stored & (1u << slot)))
        return false;
    if (element == ElementType::Burn && burnStacks <= 0)
        return false;
    return Engine::Time::time() < expiryTimes[static_cast<size_t>(slot)];
}

float EnemyElementStatus::GetExpiry(ElementType element) const {
    const int slot = SlotOf(element);
    return slot >= 0 && (stored & (1u << slot)) ? expiryTimes[static_cast<size_t>(slot)] : 0;
}

void EnemyElementStatus::TickBurnDamage(Core::Enemy::EnemyBehavior* enemy, float baseDamage) {
    if (burnStacks <= 0 || !enemy || !enemy->IsAlive())
        return;
    enemy->TakeDamage(baseDamage * BURN_TICK_FACTOR * static_cast<float>(burnStacks));
}

void EnemyElementStatus::OnUpdate() {
    const float now = Engine::Time::time();
    for (size_t slot = 0; slot < expiryTimes.size(); ++slot)
        if ((stored & (1u << slot)) && expiryTimes[slot] <= now)
            stored &= ~(1u << slot);
    // Holding nothing, the record has nothing to drop until an element is laid again: most of a
    // crowd is hit without one, and each would cost the walk a visit every frame.
    if (stored == 0)
        SetWantsUpdate(false);
}

void EnemyElementStatus::OnLateUpdate() {
    if (burnStacks > 0 && !HasElement(ElementType::Burn))
        burnStacks = 0;
    // Without stacks it has no tick to count until a burn is laid again.
    if (burnStacks <= 0) {
        SetWantsLateUpdate(false);
        return;
    }
    // Counted in rendered frames, so the burn keeps ticking while game time stands still.
    if (Engine::Time::frameCount() % BURN_TICK_FRAMES != 0)
        return;
    auto* enemy = gameObject().GetComponent<Core::Enemy::EnemyBehavior>();
    if (!enemy || !enemy->IsAlive())
        return;
    const Core::PlayerBehavior* player = Core::PlayerBehavior::Player();
    TickBurnDamage(enemy, player ? player->Damage() : 1);
}

void EnemyElementStatus::OnDisable() {
    stored = 0;
    burnStacks = 0;
    ShowChillToHolder();
    // Taken again from the pool, it joins no pass until it holds an element.
    SetWantsUpdate(false);
    SetWantsLateUpdate(false);
}

void EnemyElementStatus::OnDestroy() {
    if (auto* enemy = gameObject().GetComponent<Core::Enemy::EnemyBehavior>())
        enemy->ForgetElementStatus(*this);
}

} // namespace Quellhorn::Gameplay
