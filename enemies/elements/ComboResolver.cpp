/*
 * Works out which element pairs an enemy holds after an elemental hit and runs the matching
 * combos, each of which ends in `TakeDamage` or `ApplyElement`. `EnemyBehavior::TakeDamage` calls
 * in after laying the element, and the damage dealt here comes back to that same method without an
 * element, so a combo can't set off another one. The source enemy may die in the process, and its
 * caller has to look at its health again afterwards.
 */
#include "enemies/elements/ComboResolver.h"

#include "enemies/elements/EnemyElementStatus.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "meta/records/CodexSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/relics/RelicsManager.h"
#include "meta/session/GameSessionManager.h"

#include <vector>

namespace Quellhorn::Gameplay {

using Core::Enemy::EnemiesSpawner;
using Core::Enemy::EnemyBehavior;

bool ComboResolver::TryTriggerCombo(EnemyElementStatus* status, EnemyBehavior* sourceEnemy,
                                    float playerDamage) {
    if (!status || !sourceEnemy)
        return false;
    const float damage = GetComboDamageMultiplier() * playerDamage;
    // Taken once, before any combo runs, so what one combo changes doesn't alter the tests for the
    // next. An enemy holding all three elements has mask 7 and sets off all three combos.
    const ElementType active = status->ActiveElements();
    bool triggered = false;
    if (Has(active, ElementType::Burn | ElementType::Chill)) {
        TriggerSteamBurst(sourceEnemy, damage);
        triggered = true;
    }
    if (Has(active, ElementType::Chill | ElementType::Shock)) {
        TriggerStaticFreeze(sourceEnemy);
        triggered = true;
    }
    // With damage 10 and 3 stacks this deals 2 × 10 × 0.15 × 3 = 9 before the enemy's own
    // multipliers. If the burst above has killed the enemy, the tick does nothing.
    if (Has(active, ElementType::Burn | ElementType::Shock)) {
        // Twice the combo damage through the ordinary tick: 0.3 × damage per stack.
        status->TickBurnDamage(sourceEnemy, 2 * damage);
        triggered = true;
    }
    // One burst counts once, however many combos it set off.
    if (triggered)
        if (Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance()) {
            if (Meta::Records::RunSessionSave* run = session->RunSession())
                run->IncrementComboBurstCount();
            if (Meta::Records::CodexSave* codex = session->Codex())
                codex->MarkFirstCombo();
        }
    return triggered;
}

float ComboResolver::GetComboDamageMultiplier() {
    const Meta::Relics::RelicsManager* relics = Meta::Relics::RelicsManager::Instance();
    // A bonus of 0.25 gives 1.25; without a relics manager the damage stays as it was.
    return relics ? 1 + relics->GetComboAmplifierBonus() : 1;
}

void ComboResolver::TriggerSteamBurst(EnemyBehavior* source, float damage) {
    EnemiesSpawner* spawner = EnemiesSpawner::Instance();
    if (!spawner || !source)
        return;
    // The walk runs over a local list, so deaths it causes can't change the list under it.
    const std::vector<EnemyBehavior*> struck =
        spawner->GetEnemiesInRadius(Engine::Vector2(source->transform().position()), STEAM_BURST_RADIUS);
    // Enemies killed earlier in the walk are passed over by the alive test.
    for (EnemyBehavior* enemy : struck)
        if (enemy && enemy->IsAlive())
            enemy->TakeDamage(STEAM_BURST_FACTOR * damage);
}

void ComboResolver::TriggerStaticFreeze(EnemyBehavior* source) {
    EnemiesSpawner* spawner = EnemiesSpawner::Instance();
    if (!spawner || !source)
        return;
    const std::vector<EnemyBehavior*> near =
        spawner->GetEnemiesInRadius(Engine::Vector2(source->transform().position()), STATIC_FREEZE_RADIUS);
    for (EnemyBehavior* enemy : near) {
        if (!enemy || !enemy->IsAlive())
            continue;
        // The record exists only after a first hit, so an enemy never hit is passed over. The
        // chill goes straight to the record, which deals no damage and looks for no combos.
        if (auto* status = enemy->gameObject().GetComponent<EnemyElementStatus>())
            status->ApplyElement(ElementType::Chill, STATIC_FREEZE_DURATION);
    }
}

} // namespace Quellhorn::Gameplay
