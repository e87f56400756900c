/*
 * Starts runs on three walled stages and drives the hero against the walls with held keys, reading
 * the field, the camera and the fence of a boss fight as the frames go by. StartStage must come
 * first in a test: it makes the virtual devices, brings the run up and empties it of enemies, and
 * Hero and Field need the run it leaves behind. Push checks the field every frame, while the long
 * walks along a corridor check once a second that tiles lie under the view.
 */
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/SpriteRenderer.h"
#include "run/camera/CameraManager.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/CorridorFieldBehavior.h"
#include "run/field/RectFieldBehavior.h"
#include "run/field/StageChunkBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>

using namespace Quellhorn;
using Engine::Key;
using Engine::Vector2;

namespace {

// A run on each walled stage from the real main menu, the hero pushed into every wall with the
// keyboard: the walls hold, and a corridor keeps its ground under the view.
class RunInsideTheWallsTest : public Testing::GameBuildTest {
protected:
    void StartStage(int index, float time = 0) {
        devices = std::make_unique<Engine::VirtualDevices>();
        engine->StepFrames(10, 1.0 / 60);
        // The stage goes into the record before StartRun, so that the run starts on it. The tests
        // use 1 for the canyon, 2 for the bridge and 3 for the arena.
        StageRecord()->SetSelectedStageId(index);
        StartRun(time);
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
        ASSERT_NE(Core::StageController::Stage(), nullptr);
        // The walls are under test, not the hero's survival.
        Core::StageController::EnemiesSpawner()->enemiesCap = 0;
        // The cap is already zero here, so the field does not fill up again after the kill. A boss
        // still comes, as the last test needs.
        Core::StageController::EnemiesSpawner()->KillEveryEnemy();
    }

    static Vector2 Hero() { return Vector2(Core::PlayerBehavior::Player()->transform().position()); }
    static Core::IFieldBehavior& Field() { return *Core::StageFieldManager::Instance()->Field(); }

    // Holds `key` for `seconds`, checking every frame that the hero stands on the field.
    void Push(Key key, int seconds) {
        // Five seconds make 300 checks. Looking only at the end would miss a hero who slips
        // through a wall and comes back.
        devices->keyboard.Press(key);
        for (int frame = 0; frame < seconds * 60; ++frame) {
            engine->Step(1.0 / 60);
            ASSERT_TRUE(Field().ValidatePosition(Hero())) << Hero().x << ", " << Hero().y;
        }
        devices->keyboard.Release(key);
    }

    // Whether the view's centre and both ends along the corridor stand on one of its tiles.
    static bool CorridorUnderView(bool vertical) {
        auto* corridor = dynamic_cast<Core::CorridorFieldBehavior*>(&Field());
        if (!corridor)
            return false;
        const Vector2 centre = Core::CameraManager::Position();
        // Only the coordinate along the corridor is compared below: y when it is vertical, x when
        // it is horizontal. The other one, such as the 0 of the horizontal ends, has no effect.
        const Vector2 points[] = {centre,
                                  vertical ? Vector2(centre.x, Core::CameraManager::TopBound())
                                           : Vector2(Core::CameraManager::RightBound(), 0),
                                  vertical ? Vector2(centre.x, Core::CameraManager::BottomBound())
                                           : Vector2(Core::CameraManager::LeftBound(), 0)};
        for (Vector2 point : points) {
            // Bounds count as inside, so a point on the seam of two tiles is covered. With tiles
            // from 0 to 10 and 10 to 20, 10 passes and 20.5 makes the whole check false.
            bool onTile = false;
            for (const auto& tile : corridor->Chunks())
                onTile = onTile || (vertical ? tile->BottomBound() <= point.y && point.y <= tile->TopBound()
                                             : tile->LeftBound() <= point.x && point.x <= tile->RightBound());
            if (!onTile)
                return false;
        }
        return true;
    }
};

TEST_F(RunInsideTheWallsTest, TheCanyonHoldsTheHeroBetweenItsCliffsAndRunsOnUpwards) {
    StartStage(1);
    auto* corridor = dynamic_cast<Core::CorridorFieldBehavior*>(&Field());
    ASSERT_NE(corridor, nullptr) << "the canyon is a vertical corridor";
    Push(Key::A, 5);
    // LowLimit and HighLimit lie across the corridor: they are x values here and y values on the
    // bridge.
    EXPECT_NEAR(Hero().x, corridor->LowLimit(), 0.2f) << "against the left cliff";
    Push(Key::D, 5);
    EXPECT_NEAR(Hero().x, corridor->HighLimit(), 0.2f) << "against the right cliff";
    const float startY = Hero().y;
    devices->keyboard.Press(Key::W);
    for (int second = 0; second < 60; ++second) {
        engine->StepFrames(60, 1.0 / 60);
        ASSERT_TRUE(CorridorUnderView(true)) << "second " << second;
        ASSERT_TRUE(Field().ValidatePosition(Hero()));
    }
    devices->keyboard.Release(Key::W);
    EXPECT_GT(Hero().y - startY, 50) << "a minute up the canyon";
    EXPECT_LE(corridor->Chunks().size(), 8u) << "the tiles left behind went back";
}

TEST_F(RunInsideTheWallsTest, TheBridgeHoldsTheHeroBetweenItsEdgesAndRunsOnToTheLeft) {
    StartStage(2);
    auto* corridor = dynamic_cast<Core::CorridorFieldBehavior*>(&Field());
    ASSERT_NE(corridor, nullptr) << "the bridge is a horizontal corridor";
    Push(Key::S, 5);
    EXPECT_NEAR(Hero().y, corridor->LowLimit(), 0.2f);
    Push(Key::W, 5);
    EXPECT_NEAR(Hero().y, corridor->HighLimit(), 0.2f);
    const float startX = Hero().x;
    devices->keyboard.Press(Key::A);
    for (int second = 0; second < 60; ++second) {
        engine->StepFrames(60, 1.0 / 60);
        ASSERT_TRUE(CorridorUnderView(false)) << "second " << second;
    }
    devices->keyboard.Release(Key::A);
    // Left is towards smaller x: from 2 to -60 the difference is -62, which passes.
    EXPECT_LT(Hero().x - startX, -50) << "a minute along the bridge";
}

TEST_F(RunInsideTheWallsTest, TheArenaHoldsTheHeroOnEverySide) {
    StartStage(3);
    auto* arena = dynamic_cast<Core::RectFieldBehavior*>(&Field());
    ASSERT_NE(arena, nullptr) << "the arena is a closed rectangle";
    // The order sends A and S off from the opposite wall, so 14 seconds have to be enough for the
    // full width and the full height.
    const struct {
        Key key;
        bool onX;
        float limit;
    } walls[] = {{Key::D, true, arena->RightLimit()},
                 {Key::W, false, arena->TopLimit()},
                 {Key::A, true, arena->LeftLimit()},
                 {Key::S, false, arena->BottomLimit()}};
    for (const auto& wall : walls) {
        Push(wall.key, 14);
        EXPECT_NEAR(wall.onX ? Hero().x : Hero().y, wall.limit, 0.2f);
    }
}

// The canyon's first boss clip at 300 s: its arena is widened past the cliffs and centred on the
// corridor, and the hero, pushed into both cliffs during the fight, stays inside the walls and the
// arena alike.
TEST_F(RunInsideTheWallsTest, TheCanyonsBossFightsInsideItsCliffs) {
    StartStage(1, 295);
    auto* corridor = dynamic_cast<Core::CorridorFieldBehavior*>(&Field());
    ASSERT_NE(corridor, nullptr);
    Core::PlayerBehavior* hero = Core::PlayerBehavior::Player();
    // The boss still fights in this test, so the hero gets more health. The maximum goes up first,
    // so that the restore works against the new one.
    hero->RecalculateMaxHP(1000);
    hero->RestoreHP(100);
    Core::StageFieldManager* manager = Core::StageFieldManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return manager->Fence() != nullptr; }, 20 * 60))
        << "the fight raises its arena";
    const float span = corridor->HighLimit() - corridor->LowLimit();
    // A ring gives its radius and a box its full width, hence the doubling. With limits of -5 and
    // 5 the span is 10: a radius of 6 passes, one of 5 does not.
    if (auto* ring = dynamic_cast<Core::CircleFenceBehavior*>(manager->Fence()))
        EXPECT_GT(2 * ring->Radius, span) << "a ring wider than the canyon, so the cliffs close it";
    else if (auto* box = dynamic_cast<Core::RectFenceBehavior*>(manager->Fence()))
        EXPECT_GT(box->Width, span) << "a box wider than the canyon, so the cliffs close it";
    else
        FAIL() << "an arena of an unknown shape";
    EXPECT_FLOAT_EQ(manager->Fence()->Center.x, 0) << "on the corridor's centre line";
    for (Key key : {Key::A, Key::D, Key::W, Key::S}) {
        devices->keyboard.Press(key);
        // The loop also ends when the fence goes, since the fight may end during it; the keys left
        // after that step no frames.
        for (int frame = 0; frame < 4 * 60 && manager->Fence(); ++frame) {
            engine->Step(1.0 / 60);
            ASSERT_TRUE(Field().ValidatePosition(Hero())) << Hero().x << ", " << Hero().y;
            // The fence is asked for again after the step, because that step may have taken it
            // down.
            ASSERT_TRUE(!manager->Fence() || manager->Fence()->ValidatePosition(Hero(), {0, 0}))
                << "outside the arena at " << Hero().x << ", " << Hero().y;
        }
        devices->keyboard.Release(key);
    }
}

} // namespace
