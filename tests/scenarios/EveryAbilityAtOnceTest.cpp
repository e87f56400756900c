#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilityManager.h"
#include "enemies/elements/ElementDamageUtility.h"
#include "enemies/elements/EnemyElementStatus.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

using namespace Quellhorn;
using Gameplay::ElementType;

namespace {

using EveryAbilityAtOnceTest = Testing::GameBuildTest;

bool Holds(ElementType held, ElementType both) {
    return (held & both) == both;
}

// The first stage from the main menu with every ability of the catalogue at its last level at once
// (the evolutions first, so none takes its base away), in the stage's own waves for a minute of
// game time. No ability of the catalogue burns or chills yet, so those statuses are laid on a
// visible enemy now and then through the element road abilities use; the lightning amulet's
// shocks meet them, and the enemies that come to hold burn and shock, or chill and shock, at once
// are counted.
TEST_F(EveryAbilityAtOnceTest, AMinuteInARealWaveWithEveryAbilityAtItsLastLevelLogsNoError) {
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::Abilities::AbilityManager* manager = Core::StageController::AbilityManager();
    Core::Enemy::EnemiesSpawner* spawner = Core::StageController::EnemiesSpawner();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(spawner, nullptr);

    Engine::LogCapture log;
    const Core::Abilities::AbilitiesDatabase& catalogue = *manager->abilitiesDatabase;
    for (bool evolutions : {true, false})
        for (const Core::Abilities::AbilityDataSlot& slot : catalogue.abilities) {
            if (slot.data->isEvolution != evolutions || manager->GetAbilityLevel(slot.data->type) >= 0)
                continue;
            ASSERT_NE(manager->AddAbility(*slot.data, slot.data->LevelsCount() - 1), nullptr)
                << static_cast<int>(slot.data->type);
        }
    for (const Core::Abilities::AbilityDataSlot& slot : catalogue.abilities)
        EXPECT_EQ(manager->GetAbilityLevel(slot.data->type), slot.data->LevelsCount() - 1)
            << "held at once: " << static_cast<int>(slot.data->type);

    // Counted per enemy life: an enemy that comes to hold both, seen alive or at its death (most
    // die of the strike that shocks them). Shared with the death handlers, which may outlive
    // this body until the run scene goes.
    struct Combos {
        int burnShock = 0, chillShock = 0;
        std::set<const Core::Enemy::EnemyBehavior*> heldBurnShock, heldChillShock, followed;
        void Look(const Core::Enemy::EnemyBehavior& enemy, bool dying) {
            const auto* status = enemy.gameObject().GetComponent<Gameplay::EnemyElementStatus>();
            const ElementType held = status ? status->ActiveElements() : ElementType::None;
            Count(enemy, held, ElementType::Burn | ElementType::Shock, heldBurnShock, burnShock, dying);
            Count(enemy, held, ElementType::Chill | ElementType::Shock, heldChillShock, chillShock, dying);
        }
        static void Count(const Core::Enemy::EnemyBehavior& enemy, ElementType held, ElementType both,
                          std::set<const Core::Enemy::EnemyBehavior*>& holding, int& onsets, bool dying) {
            if (Holds(held, both) && holding.insert(&enemy).second)
                ++onsets;
            if (!Holds(held, both) || dying)
                holding.erase(&enemy);
        }
    };
    auto combos = std::make_shared<Combos>();
    int frames = 0, maxAlive = 0;
    const double start = Engine::Time::timeAsDouble();
    while (Engine::Time::timeAsDouble() - start < 60) {
        // Burn on every other enemy in view, chill on the rest, as an aura of each would.
        if (frames % 15 == 0)
            for (int i = 0; i < spawner->AliveCount(); ++i)
                if (Core::Enemy::EnemyBehavior* enemy = spawner->EnemyAt(i); enemy && enemy->IsVisible())
                    Gameplay::ElementDamageUtility::DealDamage(
                        enemy, 0.01f, i % 2 ? ElementType::Chill : ElementType::Burn, 3);
        engine->Step(1.0 / 60);
        ++frames;
        // A hero worn down by the crowd would end the run before the minute is out.
        if (Core::PlayerBehavior* hero = Core::PlayerBehavior::Player())
            hero->RestoreHP(100);
        maxAlive = std::max(maxAlive, spawner->AliveCount());
        for (int i = 0; i < spawner->AliveCount(); ++i) {
            Core::Enemy::EnemyBehavior* enemy = spawner->EnemyAt(i);
            if (!enemy)
                continue;
            combos->Look(*enemy, false);
            if (combos->followed.insert(enemy).second)
                enemy->onEnemyDied.Add(
                    [combos](Core::Enemy::EnemyBehavior& dying) { combos->Look(dying, true); });
        }
    }
    const int onsetsBurnShock = combos->burnShock, onsetsChillShock = combos->chillShock;
    EXPECT_GT(maxAlive, 10) << "a real wave";
    EXPECT_GT(onsetsBurnShock, 0) << "burn and shock held at once";
    EXPECT_GT(onsetsChillShock, 0) << "chill and shock held at once";
    EXPECT_GT(spawner->EnemiesDiedCounter(), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0);
    for (const auto& entry : log.Entries())
        if (entry.level >= Engine::LogLevel::Error)
            ADD_FAILURE() << entry.message;
    std::printf("every ability at once: %d frames, up to %d enemies, %d killed, %d burn+shock and %d "
                "chill+shock onsets\n",
                frames, maxAlive, spawner->EnemiesDiedCounter(), onsetsBurnShock, onsetsChillShock);
}

} // namespace
