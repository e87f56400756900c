#include "core/easing/EasingFunctions.h"
#include "core/pool/PoolData.h"
#include "core/pool/PoolsManager.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::Enemy::WarningCircleBehavior;

// The run scene's pool of circles, as the scene builds it.
class WarningCircleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        pools = &GameObject::Create("Pools Manager")
                     .AddComponent<Core::Pool::PoolsManager>(std::vector<Core::Pool::PoolData>{
                         {WarningCircleBehavior::POOL_NAME, Template::Named(WarningCircleBehavior::POOL_NAME),
                          1}});
    }

    WarningCircleBehavior& Take() {
        WarningCircleBehavior* circle =
            pools->GetEntity<WarningCircleBehavior>(WarningCircleBehavior::POOL_NAME);
        EXPECT_NE(circle, nullptr);
        return *circle;
    }
    static Vector2 Size(const WarningCircleBehavior& circle) { return circle.sprite->size(); }

    Core::Pool::PoolsManager* pools = nullptr;
};

// The circle grows along SineOut to its size, drawn half as tall as wide, stays, and then
// finishes once: the callback and the event each once, and the circle back in its pool.
TEST_F(WarningCircleTest, GrowsStaysAndFinishesOnce) {
    WarningCircleBehavior& circle = Take();
    int callbacks = 0, events = 0;
    circle.onFinished.Add([&](WarningCircleBehavior&) { ++events; });
    circle.Play(2, 1, 0.5f, [&] { ++callbacks; });
    EXPECT_EQ(Size(circle), Vector2(0, 0));

    Steps(5, 0.1);
    const float grown = 2 * Core::Easing::EasingFunctions::SineOut(0.5f);
    EXPECT_NEAR(Size(circle).x, grown, 1e-4f);
    EXPECT_NEAR(Size(circle).y, grown / 2, 1e-4f);

    Steps(6, 0.1);
    EXPECT_NEAR(Size(circle).x, 2, 1e-4f);
    EXPECT_NEAR(Size(circle).y, 1, 1e-4f);
    // 1.4 s in: still staying; 1.6 s in: the stay of 0.5 s after the growth of 1 s is over.
    Steps(3, 0.1);
    EXPECT_TRUE(circle.gameObject().activeSelf());
    EXPECT_EQ(events, 0);

    Steps(2, 0.1);
    EXPECT_FALSE(circle.gameObject().activeSelf());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(events, 1);
    Steps(10, 0.1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(events, 1);
}

// Without a stay the circle finishes in the frame its growth ends; without a growth it starts
// at its full size.
TEST_F(WarningCircleTest, NoStayFinishesRightAfterTheGrowth) {
    WarningCircleBehavior& circle = Take();
    int finished = 0;
    circle.Play(1, 0.3f, 0, [&] { ++finished; });
    Steps(2, 0.1);
    EXPECT_EQ(finished, 0);
    Step(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(circle.gameObject().activeSelf());

    WarningCircleBehavior& instant = Take();
    instant.Play(3, 0, 1);
    EXPECT_NEAR(Size(instant).x, 3, 1e-4f);
}

// A circle taken down early never finishes, and the pool hands it out again clean: a new
// showing starts from nothing and finishes on its own schedule only.
TEST_F(WarningCircleTest, ATakenDownCircleNeverFinishesAndIsReusedClean) {
    WarningCircleBehavior& circle = Take();
    int first = 0, second = 0;
    circle.Play(2, 0.2f, 0.2f, [&] { ++first; });
    Step(0.1);
    circle.gameObject().SetActive(false);
    Steps(10, 0.1);
    EXPECT_EQ(first, 0);

    WarningCircleBehavior& again = Take();
    EXPECT_EQ(&again, &circle);
    again.Play(1, 0.2f, 0.2f, [&] { ++second; });
    EXPECT_EQ(Size(again), Vector2(0, 0));
    Steps(5, 0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// A handler that plays the circle again from its finish keeps it: the new showing runs whole.
TEST_F(WarningCircleTest, ReplayingFromTheFinishKeepsTheCircle) {
    WarningCircleBehavior& circle = Take();
    int finishes = 0;
    circle.Play(1, 0.1f, 0, [&] {
        ++finishes;
        circle.Play(1, 0.1f, 0.1f, [&] { ++finishes; });
    });
    Steps(2, 0.1);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(circle.gameObject().activeSelf());
    EXPECT_TRUE(circle.IsPlaying());
    Steps(3, 0.1);
    EXPECT_EQ(finishes, 2);
    EXPECT_FALSE(circle.gameObject().activeSelf());
}

// Following moves a drag share of the way to the target each frame; a drag of 1 sticks.
TEST_F(WarningCircleTest, FollowsItsTargetWithDrag) {
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition(Vector3(4, 0, 0));
    WarningCircleBehavior& circle = Take();
    circle.Follow(&target.transform(), Vector3(0, -1, 0), 0.5f);
    Step(0.1);
    EXPECT_NEAR(circle.transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(circle.transform().position().y, -0.5f, 1e-4f);
    circle.Follow(&target.transform(), Vector3(0, -1, 0), 3);
    Step(0.1);
    EXPECT_NEAR(circle.transform().position().x, 4, 1e-4f);
    circle.StopFollowing();
    target.transform().SetPosition(Vector3(9, 0, 0));
    Step(0.1);
    EXPECT_NEAR(circle.transform().position().x, 4, 1e-4f);
}

} // namespace
} // namespace Quellhorn::Testing
