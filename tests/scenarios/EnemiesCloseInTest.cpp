#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Transform.h"
#include "run/camera/CameraManager.h"
#include "run/drops/DropManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace Quellhorn;
using Core::Enemy::EnemyBehavior;

namespace {

// The first stage played from the lobby: its timeline's waves bring enemies from beyond the
// view, they close in on the idle hero, and a blast that clears them counts them and leaves gems.
class EnemiesCloseInTest : public Testing::GameBuildTest {
protected:
    static Engine::Vector2 HeroPosition() {
        return Engine::Vector2(Core::PlayerBehavior::Player()->transform().position());
    }
};

} // namespace

TEST_F(EnemiesCloseInTest, TheFirstStagesWavesBringEnemiesThatCloseInOnTheHero) {
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::Enemy::EnemiesSpawner* spawner = Core::StageController::EnemiesSpawner();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(Core::PlayerBehavior::Player(), nullptr);

    engine->StepFrames(30, 1.0 / 60);
    const int early = spawner->AliveCount();
    ASSERT_GT(early, 0);
    // Everybody came from beyond the view.
    const float halfWidth = Core::CameraManager::HalfWidth();
    const float halfHeight = Core::CameraManager::HalfHeight();
    std::vector<Engine::Ref<EnemyBehavior>> watched;
    std::vector<float> before;
    // Shared with the handlers, which may outlive this body until the run scene goes.
    auto died = std::make_shared<std::set<const EnemyBehavior*>>();
    for (int i = 0; i < early; ++i) {
        EnemyBehavior* enemy = spawner->EnemyAt(i);
        ASSERT_NE(enemy, nullptr);
        const Engine::Vector2 offset = Engine::Vector2(enemy->transform().position()) - HeroPosition();
        EXPECT_TRUE(std::abs(offset.x) > halfWidth - 1 || std::abs(offset.y) > halfHeight - 1)
            << offset.x << ", " << offset.y;
        watched.emplace_back(enemy);
        before.push_back(offset.Magnitude());
        // A pooled enemy that dies comes back as a new one somewhere else.
        enemy->onEnemyDied.Add([died](EnemyBehavior& gone) { died->insert(&gone); });
    }

    // Two seconds later each of them is nearer, and the stream has brought more.
    engine->StepFrames(120, 1.0 / 60);
    for (size_t i = 0; i < watched.size(); ++i) {
        EnemyBehavior* enemy = watched[i].Get();
        ASSERT_NE(enemy, nullptr);
        // The hero's weapon pushes back whoever it hits; only the untouched show the chase.
        if (died->contains(enemy) || enemy->HP < enemy->MaxHP)
            continue;
        const float now = (Engine::Vector2(enemy->transform().position()) - HeroPosition()).Magnitude();
        EXPECT_LT(now, before[i]) << "enemy " << i;
    }
    // The weapon's kills are random (the game seeds its dice from the clock), so the newcomers are
    // counted rather than the crowd compared: an enemy alive now that wasn't watched, or that died
    // and came back from its pool.
    int arrived = 0;
    for (int i = 0; i < spawner->AliveCount(); ++i) {
        const EnemyBehavior* enemy = spawner->EnemyAt(i);
        const bool stayed =
            std::any_of(watched.begin(), watched.end(),
                        [&](const Engine::Ref<EnemyBehavior>& w) { return w.Get() == enemy; });
        arrived += !stayed || died->contains(enemy);
    }
    EXPECT_GT(arrived, 0);

    // A blast as strong as the revive's clears them all; every one counts and drops its gem.
    const int alive = spawner->AliveCount();
    const int killedByTheWeapon = StageRecord()->EnemiesKilled();
    spawner->DealDamageToAllEnemies(1e6f);
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_EQ(StageRecord()->EnemiesKilled(), killedByTheWeapon + alive);
    Core::DropManager* drops = Core::StageController::DropManager();
    ASSERT_NE(drops, nullptr);
    EXPECT_GE(drops->ActiveCount() + drops->WaitingCount(), alive);
}
