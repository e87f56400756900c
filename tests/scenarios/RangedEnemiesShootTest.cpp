#include "core/pool/PoolsManager.h"
#include "enemies/enemy/RangedEnemyBehavior.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Core::Enemy::RangedEnemyBehavior;

namespace {

using RangedEnemiesShootTest = Testing::GameBuildTest;

// Any shot of a ranged enemy in flight.
bool AShotFlies() {
    for (const auto& [name, pool] : RangedEnemyBehavior::ProjectilePools())
        for (const auto& shot : pool->Entities())
            if (shot && shot->gameObject().activeSelf())
                return true;
    return false;
}

} // namespace

// Late in the first stage the plants' ring closes in on the idle hero and they shoot at it; the
// run scene also holds the pool of warning circles the boss fights mark their spots with.
TEST_F(RangedEnemiesShootTest, LateWavesBringShootersAndTheRunHasWarningCircles) {
    engine->StepFrames(10, 1.0 / 60);
    StartRun(460);
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_NE(Core::PlayerBehavior::Player(), nullptr);
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";

    Core::Pool::PoolsManager* pools = Core::StageController::PoolsManager();
    ASSERT_NE(pools, nullptr);
    auto* circle =
        pools->GetEntity<Core::Enemy::WarningCircleBehavior>(Core::Enemy::WarningCircleBehavior::POOL_NAME);
    ASSERT_NE(circle, nullptr);
    circle->gameObject().SetActive(false);

    EXPECT_TRUE(StepUntil(&AShotFlies, 60 * 15));
}
