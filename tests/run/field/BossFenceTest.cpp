/*
 * Exercises the ring and the rectangle that close off a boss arena, first alone and then as the
 * stage field manager raises them. A fence gets its link template, spacing and size, works out its
 * link count in `Init`, stands after `SpawnFence` and comes down with `RemoveFence`; questions
 * about its shape are asked while it stands. `FenceFieldTest` adds a hero, a camera and a timeline
 * with boss clips, from which the manager prepares its fences during `Init`.
 */
#include "core/easing/EasingManager.h"
#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/StageChunkBehavior.h"
#include "run/field/EndlessFieldBehavior.h"
#include "run/field/PropBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageData.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using namespace Quellhorn::Engine;
using Core::BossFenceBehavior;
using Core::CircleFenceBehavior;
using Core::RectFenceBehavior;
using Core::StageFieldManager;
using Core::Enemy::BossType;

namespace {

class BossFenceTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        Random::InitState(5);
    }
    // Sets what both shapes share and leaves `Init` to the caller: the link count depends on the
    // size as well as the spacing, so `Init` must run after the size is set.
    template <class F> F& MakeFence(float spacing) {
        auto& fence = GameObject::Create("Fence").AddComponent<F>();
        fence.fenceLink = Template::Named("Circle Fence Link");
        fence.linkDistance = spacing;
        return fence;
    }
    CircleFenceBehavior& Circle(float radius = 5, float spacing = 1) {
        auto& fence = MakeFence<CircleFenceBehavior>(spacing);
        fence.radius = radius;
        fence.Init();
        return fence;
    }
    RectFenceBehavior& Rect(float width, float height, float spacing = 1) {
        auto& fence = MakeFence<RectFenceBehavior>(spacing);
        fence.width = width;
        fence.height = height;
        fence.Init();
        return fence;
    }
};

// The link count is the circumference over the spacing, rounded up: 2 x pi x 5 = 31.4 gives 32.
// Link 0 stands one radius straight above the centre, at (1, 2 + 5) = (1, 7), and 360 / 32 gives
// the step of 11.25 degrees.
TEST_F(BossFenceTest, ARingOfRadiusFiveUsesThirtyTwoLinksFromStraightAboveCounterClockwise) {
    CircleFenceBehavior& fence = Circle();
    EXPECT_EQ(fence.FencePoolSize, 32);
    fence.SpawnFence({1, 2});
    ASSERT_EQ(fence.FenceLinks().size(), 32u);
    EXPECT_NEAR(fence.FenceLinks()[0]->transform().position().x, 1, 1e-5f);
    EXPECT_NEAR(fence.FenceLinks()[0]->transform().position().y, 7, 1e-5f);
    // 11.25 degrees further counter-clockwise: to the left of the top.
    const Vector3 second = fence.FenceLinks()[1]->transform().position();
    EXPECT_NEAR(second.x, 1 - 5 * std::sin(11.25f * Deg2Rad), 1e-4f);
    EXPECT_NEAR(second.y, 2 + 5 * std::cos(11.25f * Deg2Rad), 1e-4f);
    for (const auto& link : fence.FenceLinks())
        EXPECT_TRUE(link->gameObject().activeSelf());

    fence.RemoveFence();
    for (const auto& link : fence.FenceLinks())
        EXPECT_FALSE(link->gameObject().activeSelf());
    EXPECT_FALSE(fence.IsUp());
}

// The inset moves the limit inwards. With 0.5 in height the ring accepts 4.49 but not 4.5, and an
// inset as large as the radius refuses even the centre. The 10 by 6 rectangle with inset (0.2,
// 0.5) ends at 4.8 and 2.5, and points on that border still count as inside.
TEST_F(BossFenceTest, TheInsideTestsKeepTheirInsetTheRingStrictlyTheRectangleInclusively) {
    CircleFenceBehavior& circle = Circle();
    circle.SpawnFence({0, 0});
    RectFenceBehavior& rect = Rect(10, 6);
    rect.SpawnFence({0, 0});
    const struct {
        BossFenceBehavior* fence;
        Vector2 point;
        Vector2 inset;
        bool inside;
    } cases[] = {
        {&circle, {4.99f, 0}, {0, 0}, true},   {&circle, {5, 0}, {0, 0}, false},
        {&circle, {0, 4.5f}, {0.2f, 0.5f}, false}, {&circle, {0, 4.49f}, {0.2f, 0.5f}, true},
        {&circle, {0, 0}, {5, 5}, false},      {&circle, {0, 0}, {6, 0}, false},
        {&rect, {5, 3}, {0, 0}, true},         {&rect, {5.01f, 0}, {0, 0}, false},
        {&rect, {4.8f, 2.5f}, {0.2f, 0.5f}, true}, {&rect, {4.81f, 0}, {0.2f, 0.5f}, false},
        {&rect, {0, 2.51f}, {0.2f, 0.5f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fence->ValidatePosition(c.point, c.inset), c.inside)
            << (c.fence == &circle ? "circle " : "rect ") << c.point.x << "," << c.point.y << " inset "
            << c.inset.x << "," << c.inset.y;
}

// Links per side are length over spacing, with halves going to the even number: 10 / 4 = 2.5 gives
// 2, 14 / 4 = 3.5 gives 4, 12 / 4 is exactly 3. The pool serves both pairs of sides, so width 14
// needs 2 x (4 + 2) = 12.
TEST_F(BossFenceTest, RectangleSidesRoundTheirLinkCountsToEvenAndLeaveTheUpperRightCornerOpen) {
    const struct {
        float width;
        int perSide;
    } cases[] = {{10, 2}, {14, 4}, {12, 3}};
    for (const auto& c : cases) {
        RectFenceBehavior& fence = Rect(c.width, 8, 4);
        EXPECT_EQ(fence.horyzontalCount, c.perSide) << c.width;
        EXPECT_EQ(fence.verticalCount, 2) << c.width;
        EXPECT_EQ(fence.FencePoolSize, 2 * (c.perSide + 2));
    }
    // Two links 4 apart, starting at the low end of a side from -4 to 4, stand at -4 and 0. Two
    // sides therefore share the lower left corner and none puts a link at the upper right.
    RectFenceBehavior& fence = Rect(8, 8, 4);
    fence.SpawnFence({0, 0});
    int lowerLeft = 0, upperRight = 0;
    for (const auto& link : fence.FenceLinks()) {
        const Vector3 at = link->transform().position();
        lowerLeft += at.x == -4 && at.y == -4;
        upperRight += at.x == 4 && at.y == 4;
    }
    EXPECT_EQ(lowerLeft, 2);
    EXPECT_EQ(upperRight, 0);
}

TEST_F(BossFenceTest, RandomPointsStayInsideTheShrunkShape) {
    CircleFenceBehavior& circle = Circle();
    circle.SpawnFence({3, -2});
    RectFenceBehavior& rect = Rect(10, 4);
    rect.SpawnFence({-1, 1});
    for (int i = 0; i < 500; ++i) {
        // An inset of 1 leaves a radius of 4 around (3, -2), and for the 10 by 4 rectangle half
        // sizes of 4 and 1 around (-1, 1).
        const Vector2 inRing = circle.GetRandomPointInside(1);
        EXPECT_LE((inRing - Vector2{3, -2}).Magnitude(), 4 + 1e-4f);
        const Vector2 inRect = rect.GetRandomPointInside(1);
        EXPECT_LE(std::abs(inRect.x + 1), 4 + 1e-4f);
        EXPECT_LE(std::abs(inRect.y - 1), 1 + 1e-4f);
    }
}

// The end point gives just the direction, so ends at 1.5 and 100 leave at the same place. The
// rectangle around (1, 1) reaches from -4 to 6 across and from -2 to 4 in height; an offset of 1
// pulls the lower exit from -2 up to -1. When there is no exit ahead, the start comes back
// unchanged.
TEST_F(BossFenceTest, TheRayLeavesWhereTheShapeEndsOrStaysAtItsStart) {
    CircleFenceBehavior& circle = Circle();
    circle.SpawnFence({0, 0});
    RectFenceBehavior& rect = Rect(10, 6);
    rect.SpawnFence({1, 1});
    const struct {
        BossFenceBehavior* fence;
        Vector2 start, end;
        float offset;
        Vector2 exit;
    } cases[] = {
        // From the centre straight right, whatever the distance to the end.
        {&rect, {1, 1}, {1.5f, 1}, 0, {6, 1}},
        {&rect, {1, 1}, {100, 1}, 0, {6, 1}},
        {&rect, {1, 1}, {1, 0}, 1, {1, -1}},
        // From inside the ring the exit lies beyond the end.
        {&circle, {0, 0}, {0, 1}, 0, {0, 5}},
        {&circle, {0, 0}, {-1, 0}, 1, {-4, 0}},
        // Outside and pointing away; a ray of no length.
        {&circle, {8, 0}, {9, 0}, 0, {8, 0}},
        {&circle, {0, 8}, {1, 8}, 0, {0, 8}},
        {&rect, {2, 2}, {2, 2}, 0, {2, 2}},
        {&rect, {20, 1}, {30, 1}, 0, {20, 1}},
    };
    for (const auto& c : cases) {
        const Vector2 exit = c.fence->GetIntersectionPoint(c.start, c.end, c.offset);
        EXPECT_NEAR(exit.x, c.exit.x, 1e-4f) << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y;
        EXPECT_NEAR(exit.y, c.exit.y, 1e-4f) << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y;
    }
}

TEST_F(BossFenceTest, SizeOverridesLastUntilTheFenceComesDown) {
    CircleFenceBehavior& circle = Circle();
    // The override is set before the fence goes up: 2 x pi x 8 = 50.3 raises the link count to 51
    // at once, though `Init` had worked out 32.
    circle.SetRadiusOverride(8);
    EXPECT_EQ(circle.FencePoolSize, 51);
    circle.SpawnFence({0, 0});
    EXPECT_EQ(circle.FenceLinks().size(), 51u) << "the pool grows for the larger ring";
    EXPECT_TRUE(circle.ValidatePosition({7, 0}, {0, 0}));
    circle.RemoveFence();
    EXPECT_FLOAT_EQ(circle.Radius, 5);
    EXPECT_EQ(circle.FencePoolSize, 32);

    RectFenceBehavior& rect = Rect(10, 6);
    // The pool size still reads 2 x (10 + 6) = 32 from the original size, while the side counts
    // and half sizes follow the override. A point at 9 is inside because the half width is now 10.
    rect.SetSizeOverride(20, 4);
    EXPECT_EQ(rect.horyzontalCount, 20);
    EXPECT_FLOAT_EQ(rect.halfHeight, 2);
    EXPECT_EQ(rect.FencePoolSize, 32) << "the rectangle's pool size stays";
    rect.SpawnFence({0, 0});
    EXPECT_TRUE(rect.ValidatePosition({9, 0}, {0, 0}));
    rect.RemoveFence();
    EXPECT_FLOAT_EQ(rect.Width, 10);
    EXPECT_EQ(rect.horyzontalCount, 10);
}

// The run's field manager on an endless field with a hero, building the fences of a timeline
// with a crab and a mask fight.
class FenceFieldTest : public BossFenceTest {
protected:
    // `Init` works from the clips and the boss database, so player, database, timeline and stage
    // are all in place before it runs. The crab appears twice, which gives the timeline a repeated
    // boss type. If the `ASSERT_TRUE` fails, GoogleTest skips the test body.
    void SetUp() override {
        BossFenceTest::SetUp();
        GameObject::Create("Easing Manager").AddComponent<Core::Easing::EasingManager>();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        hero = &GameObject::Create("Hero").AddComponent<Core::PlayerBehavior>();
        manager = &GameObject::Create("Stage Field").AddComponent<StageFieldManager>();
        manager->SetPlayer(&hero->gameObject());
        manager->bossfightDatabase =
            std::make_shared<const Core::Enemy::BossfightDatabase>(Core::Enemy::BossfightDatabase::Load());
        timeline = std::make_shared<TimelineAsset>();
        TimelineTrack& track = timeline->tracks.emplace_back();
        track.kind = Core::Enemy::BossTrack::KIND;
        track.record = std::make_unique<Core::Enemy::BossTrack>();
        for (BossType type : {BossType::Crab, BossType::Mask, BossType::Crab}) {
            TimelineClip& clip = track.clips.emplace_back();
            clip.kind = Core::Enemy::Boss::KIND;
            clip.duration = 10;
            auto record = std::make_unique<Core::Enemy::Boss>();
            // The type is written before the move, which leaves `record` null.
            record->bossType = type;
            clip.record = std::move(record);
        }
        director = &GameObject::Create("Director").AddComponent<TimelinePlayer>();
        director->SetAsset(timeline);
        stage.id.value = "test";
        stage.stageFieldData.chunks = {"Meadow Tile"};
        stage.stageFieldData.propChances = {{"Meadow Rock", 3, 100}};
        stage.spawnProp = true;
        ASSERT_TRUE(manager->Init(stage, director));
    }

    Camera* camera = nullptr;
    Core::PlayerBehavior* hero = nullptr;
    StageFieldManager* manager = nullptr;
    std::shared_ptr<TimelineAsset> timeline;
    TimelinePlayer* director = nullptr;
    Core::StageData stage;
};

TEST_F(FenceFieldTest, EachBossTypeOfTheTimelineGetsOneFenceAndTheStandingTestAsksItWhileUp) {
    ASSERT_NE(manager->FenceOf(BossType::Crab), nullptr);
    ASSERT_NE(manager->FenceOf(BossType::Mask), nullptr);
    EXPECT_EQ(manager->FenceOf(BossType::Bell), nullptr);
    EXPECT_NE(dynamic_cast<RectFenceBehavior*>(manager->FenceOf(BossType::Crab)), nullptr);
    EXPECT_NE(dynamic_cast<CircleFenceBehavior*>(manager->FenceOf(BossType::Mask)), nullptr);
    EXPECT_EQ(manager->Fence(), nullptr);
    EXPECT_TRUE(manager->ValidatePosition({40, 0}, 0, true));

    hero->transform().SetPosition({2, 3, 0});
    // The offset is added to the hero's position: (2, 3) + (0, 1.5) = (2, 4.5).
    const Vector2 center = manager->SpawnFence(BossType::Mask, {0, 1.5f});
    EXPECT_EQ(center, Vector2(2, 4.5f));
    EXPECT_EQ(manager->Fence(), manager->FenceOf(BossType::Mask));
    EXPECT_FALSE(manager->ValidatePosition({40, 0}, 0, true));
    EXPECT_TRUE(manager->ValidatePosition({40, 0}, 0, false)) << "without the fence the field alone answers";
    EXPECT_TRUE(manager->ValidatePosition({2, 4.5f}, Vector2{0.3f, 0.3f}, true));
    // The mask fight's ring has a radius of 5.5: a ray to the right from the centre at x = 2
    // leaves at 7.5.
    const Vector2 exit = manager->GetIntersectionPoint({2, 4.5f}, {3, 4.5f}, 0, true);
    EXPECT_NEAR(exit.x, 7.5f, 1e-4f);

    manager->RemoveFence();
    EXPECT_EQ(manager->Fence(), nullptr);
    EXPECT_TRUE(manager->ValidatePosition({40, 0}, 0, true));
}

TEST_F(FenceFieldTest, AnArenaThatWouldLeaveTheHeroOutsideMovesItsCentreUntilHeStandsInside) {
    // The crab's rectangle is 8 tall: an offset of 10 would put the hero 6 units below it.
    const Vector2 center = manager->SpawnFence(BossType::Crab, {0, 10});
    // The rectangle reaches 4 below its centre, so a hero at height 0 needs a centre no higher
    // than 4. He is tested with his own `fenceOffset`, so he must be inside by that margin and not
    // just touch the edge.
    EXPECT_TRUE(manager->ValidatePosition({0, 0}, hero->fenceOffset, true)) << center.y;
    EXPECT_LT(center.y, 10);
    EXPECT_GT(center.y, 0) << "the centre moves only as far as needed";
}

TEST_F(FenceFieldTest, PropsInsideTheRaisedFenceDissolveAndTheRestStay) {
    // The grid needs a few frames to grow tiles with props around the first one.
    Steps(5);
    auto* endless = dynamic_cast<Core::EndlessFieldBehavior*>(manager->Field());
    ASSERT_NE(endless, nullptr);
    // Sorts the props by asking the mask's ring, so `SpawnFence` must have placed its centre
    // first. Empty handles in a tile's list are skipped.
    auto countProps = [&](bool inside) {
        int count = 0;
        for (const auto& row : endless->Chunks())
            for (const auto& tile : row)
                for (const auto& prop : tile->prop)
                    if (prop && manager->FenceOf(BossType::Mask)->ValidatePosition(
                                    Vector2(prop->transform().position()), {0, 0}) == inside)
                        ++count;
        return count;
    };
    manager->SpawnFence(BossType::Mask, {0, 0});
    const int outside = countProps(false);
    ASSERT_GT(countProps(true), 0) << "the field has props inside the arena";
    // The counts are taken straight after this call with no frame between, so the tiles must let
    // go of the props inside at once and not when a fade ends.
    manager->RemovePropFromFence();
    EXPECT_EQ(countProps(true), 0);
    EXPECT_EQ(countProps(false), outside);
}

} // namespace
