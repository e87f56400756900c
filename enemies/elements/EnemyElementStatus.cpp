#include "enemies/elements/EnemyElementStatus.h"

#include "enemies/elements/ListPool.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "run/player/PlayerBehavior.h"

#include <algorithm>

namespace Quellhorn::Gameplay {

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
    if (element == ElementType::Burn)
        burnStacks = std::min(burnStacks + 1, MaxBurnStacks);
    expiryTimes[element] = Engine::Time::time() + duration;
}

bool EnemyElementStatus::HasElement(ElementType element) const {
    const float now = Engine::Time::time();
    if (element == ElementType::Burn)
        return burnStacks > 0 && now < GetExpiry(ElementType::Burn);
    const auto found = expiryTimes.find(element);
    return found != expiryTimes.end() && now < found->second;
}

float EnemyElementStatus::GetExpiry(ElementType element) const {
    const auto found = expiryTimes.find(element);
    return found == expiryTimes.end() ? 0 : found->second;
}

void EnemyElementStatus::TickBurnDamage(Core::Enemy::EnemyBehavior* enemy, float baseDamage) {
    if (burnStacks <= 0 || !enemy || !enemy->IsAlive())
        return;
    enemy->TakeDamage(baseDamage * BURN_TICK_FACTOR * static_cast<float>(burnStacks));
}

void EnemyElementStatus::OnUpdate() {
    if (expiryTimes.empty())
        return;
    const float now = Engine::Time::time();
    std::vector<ElementType> expired = ListPool<ElementType>::Get();
    for (const auto& [element, expiry] : expiryTimes)
        if (expiry <= now)
            expired.push_back(element);
    // Erased after the walk, so the walk never sees the map change under it.
    for (ElementType element : expired)
        expiryTimes.erase(element);
    ListPool<ElementType>::Release(std::move(expired));
}

void EnemyElementStatus::OnLateUpdate() {
    if (burnStacks <= 0)
        return;
    if (!HasElement(ElementType::Burn)) {
        burnStacks = 0;
        return;
    }
    auto* enemy = gameObject().GetComponent<Core::Enemy::EnemyBehavior>();
    // Counted in rendered frames, so the burn keeps ticking while game time stands still.
    if (!enemy || !enemy->IsAlive() || Engine::Time::frameCount() % BURN_TICK_FRAMES != 0)
        return;
    const Core::PlayerBehavior* player = Core::PlayerBehavior::Player();
    TickBurnDamage(enemy, player ? player->Damage() : 1);
}

void EnemyElementStatus::OnDisable() {
    expiryTimes.clear();
    burnStacks = 0;
}

} // namespace Quellhorn::Gameplay
