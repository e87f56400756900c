/*
 * Checks the camera manager's static view queries against a small hand-built scene whose view
 * spans x 0 to 20 and y -9 to 1. The fixture activates the rig last, so a test starts with the
 * view already published and the follow offset already fixed. Tests then move the hero, resize the
 * view or destroy the rig and read the statics back, stepping a frame where the change needs one
 * to reach them. Tests that draw random points seed the shared generator first, so their
 * tolerances judge the same sequence on each run.
 */
#include "run/camera/CameraManager.h"

#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/stage/StageData.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::CameraManager;

// A run camera rig: the camera object at (10, -4, -10) following a hero at (10, -4), with a
// spotlight and a shadow sprite, wired before the object first becomes active as a scene builder
// would. Orthographic size 5.
class CameraManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        hero = &GameObject::Create("Hero");
        hero->transform().SetPosition({10, -4, 0});
        light = &GameObject::Create("Spotlight").AddComponent<SpriteRenderer>();
        shadow = &GameObject::Create("Spotlight Shadow").AddComponent<SpriteRenderer>();
        shadow->SetDrawMode(SpriteDrawMode::Sliced);

        rig = &GameObject::Create("Main Camera");
        // The rig must stay inactive until target and renderers are set. The tests read the offset
        // and the shadow's size without stepping a frame, so both have to come out right from the
        // activation alone.
        rig->SetActive(false);
        rig->transform().SetPosition({10, -4, -10});
        camera = &rig->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        // Half height 5 times aspect 2 gives half width 10, which puts the edges on whole numbers:
        // 10 - 10 = 0, 10 + 10 = 20, -4 + 5 = 1 and -4 - 5 = -9.
        camera->SetAspect(2);
        manager = &rig->AddComponent<CameraManager>();
        manager->SetTarget(hero);
        manager->SetSpotlightRenderer(light);
        manager->SetSpotlightShadowRenderer(shadow);
        rig->SetActive(true);
    }

    // Plain pointers into the engine's scene, set again for each test. Once a test destroys the
    // rig, the camera and manager pointers are as dead as the rig's own.
    GameObject* hero = nullptr;
    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    CameraManager* manager = nullptr;
    SpriteRenderer* light = nullptr;
    SpriteRenderer* shadow = nullptr;
};

// A point on an edge still counts as inside, and each edge test looks at one axis only: (21.5, 50)
// is 1.5 beyond the right edge however high it lies.
TEST_F(CameraManagerTest, PublishesTheViewAndTestsEdgesStrictly) {
    EXPECT_EQ(CameraManager::instance(), manager);
    EXPECT_FLOAT_EQ(CameraManager::HalfHeight(), 5);
    EXPECT_FLOAT_EQ(CameraManager::HalfWidth(), 10);
    EXPECT_EQ(CameraManager::Position(), Vector2(10, -4));
    EXPECT_FLOAT_EQ(CameraManager::LeftBound(), 0);
    EXPECT_FLOAT_EQ(CameraManager::RightBound(), 20);
    EXPECT_FLOAT_EQ(CameraManager::TopBound(), 1);
    EXPECT_FLOAT_EQ(CameraManager::BottomBound(), -9);

    using EdgeTest = bool (*)(Vector2, float&);
    struct Case {
        const char* name;
        EdgeTest test;
        Vector2 point;
        bool outside;
        float distance;
    } cases[] = {
        {"right, on the edge", &CameraManager::IsPointOutsideCameraRight, {20, 0}, false, 0},
        {"right, beyond", &CameraManager::IsPointOutsideCameraRight, {21.5f, 50}, true, 1.5f},
        {"right, far left", &CameraManager::IsPointOutsideCameraRight, {-30, 0}, false, 0},
        {"left, on the edge", &CameraManager::IsPointOutsideCameraLeft, {0, 0}, false, 0},
        {"left, beyond", &CameraManager::IsPointOutsideCameraLeft, {-2, 0}, true, 2},
        {"top, on the edge", &CameraManager::IsPointOutsideCameraTop, {10, 1}, false, 0},
        {"top, beyond", &CameraManager::IsPointOutsideCameraTop, {10, 4}, true, 3},
        {"bottom, on the edge", &CameraManager::IsPointOutsideCameraBottom, {10, -9}, false, 0},
        {"bottom, beyond", &CameraManager::IsPointOutsideCameraBottom, {10, -9.5f}, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no case expects, so the check below also proves that the distance is written, as
        // 0, when the point is not outside.
        float distance = -99;
        EXPECT_EQ(c.test(c.point, distance), c.outside);
        EXPECT_FLOAT_EQ(distance, c.distance);
    }
    EXPECT_FALSE(CameraManager::IsPointOutsideCameraRight(Vector2(20, 0)));
    EXPECT_TRUE(CameraManager::IsPointOutsideCameraRight(Vector2(20.01f, 0)));
}

// The offset is rig minus hero at activation: (10, -4, -10) - (10, -4, 0) = (0, 0, -10). Adding it
// to the hero's new place gives (-3, 7, -10), and the left edge follows to -3 - 10 = -13.
TEST_F(CameraManagerTest, FollowsTheHeroAtItsStartingOffset) {
    EXPECT_EQ(manager->offset(), Vector3(0, 0, -10));
    hero->transform().SetPosition({-3, 7, 0});
    Step();
    EXPECT_EQ(rig->transform().position(), Vector3(-3, 7, -10));
    EXPECT_EQ(CameraManager::Position(), Vector2(-3, 7));
    EXPECT_FLOAT_EQ(CameraManager::LeftBound(), -13);
}

TEST_F(CameraManagerTest, BiggerSideFollowsSetSizeButNotAnAspectChange) {
    EXPECT_FLOAT_EQ(CameraManager::BiggerSide(), 20);
    EXPECT_EQ(shadow->size(), Vector2(20, 10));

    // The half width is read live, 5 * 0.5 = 2.5, while the bigger side keeps the 20 worked out
    // for the old aspect until SetSize runs.
    camera->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(CameraManager::HalfWidth(), 2.5f);
    EXPECT_FLOAT_EQ(CameraManager::BiggerSide(), 20);

    // SetSize works out both sides again with the current aspect: height 2 * 8 = 16 and width 16 *
    // 0.5 = 8, so the height is now the bigger one.
    manager->SetSize(8);
    EXPECT_FLOAT_EQ(CameraManager::HalfHeight(), 8);
    EXPECT_FLOAT_EQ(CameraManager::BiggerSide(), 16);
    EXPECT_EQ(shadow->size(), Vector2(8, 16));
}

// The two colours differ in each channel, so swapping the renderers would fail the test.
TEST_F(CameraManagerTest, InitTintsTheSpotlightForTheStage) {
    Core::StageData stage;
    stage.spotlightColor = Color{1, 0.5f, 0.25f, 0.8f};
    stage.spotlightShadowColor = Color{0, 0, 0.1f, 0.6f};
    manager->Init(stage);
    EXPECT_EQ(light->color(), stage.spotlightColor);
    EXPECT_EQ(shadow->color(), stage.spotlightShadowColor);
}

// The statics must cope with having no manager, as between scenes: they give null or zero and
// don't reach for a camera that is gone.
TEST_F(CameraManagerTest, WithoutALiveManagerTheViewReadsEmpty) {
    engine->Destroy(*rig);
    Step();
    EXPECT_EQ(CameraManager::instance(), nullptr);
    EXPECT_FLOAT_EQ(CameraManager::HalfWidth(), 0);
    EXPECT_EQ(CameraManager::Position(), Vector2::Zero());
}

TEST_F(CameraManagerTest, PointsInsideStayWithinThePaddedViewAndReachItsEnds) {
    Random::InitState(7);
    const float padding = 1;
    Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (int i = 0; i < 5000; ++i) {
        Vector2 p = CameraManager::GetPointInsideCamera(padding);
        ASSERT_GE(p.x, 1);
        ASSERT_LE(p.x, 19);
        ASSERT_GE(p.y, -8);
        ASSERT_LE(p.y, 0);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // With even draws, about 5000 * 0.05 / 18 = 14 points fall within 0.05 of each side end, so a
    // range that stops short shows up here.
    EXPECT_LT(low.x, 1.05f);
    EXPECT_GT(high.x, 18.95f);
    EXPECT_LT(low.y, -7.95f);
    EXPECT_GT(high.y, -0.05f);
}

// Over many seeded draws the side pair (left and right) is picked in proportion to its length:
// 1 / (aspect + 1). Every point lies on the view's outline pushed out by the padding, and the two
// edges of a pair come up equally often.
TEST_F(CameraManagerTest, PointsOutsidePickEdgesByTheirLength) {
    struct Case {
        float aspect;
        // For 16/9 the share is 1 / (16/9 + 1) = 9/25, and for a square view it is one half.
        double sideShare;
    } cases[] = {{16.0f / 9.0f, 9.0 / 25.0}, {1.0f, 0.5}};
    const float padding = 0.5f;
    const int draws = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        camera->SetAspect(c.aspect);
        Random::InitState(-12345);
        float halfWidth = 5 * c.aspect + padding, halfHeight = 5 + padding;
        int left = 0, right = 0, top = 0, bottom = 0;
        for (int i = 0; i < draws; ++i) {
            Vector2 p = CameraManager::GetRandomPointOutsideCamera(padding) - Vector2(10, -4);
            ASSERT_LE(std::abs(p.x), halfWidth + 1e-4f);
            ASSERT_LE(std::abs(p.y), halfHeight + 1e-4f);
            // The tolerance absorbs the float rounding left by subtracting the view's centre. A
            // corner point counts for its side, since the sides are tested first.
            if (std::abs(p.x + halfWidth) < 1e-4f)
                ++left;
            else if (std::abs(p.x - halfWidth) < 1e-4f)
                ++right;
            else if (std::abs(p.y - halfHeight) < 1e-4f)
                ++top;
            else if (std::abs(p.y + halfHeight) < 1e-4f)
                ++bottom;
            else
                FAIL() << "point " << p.x << ", " << p.y << " is off the padded outline";
        }
        // The spread of a 0.36 share over 20000 draws is about 0.0034, so 0.015 leaves over four
        // times that. The split within a pair rests on fewer draws and gets a wider margin.
        EXPECT_NEAR(double(left + right) / draws, c.sideShare, 0.015);
        EXPECT_NEAR(double(left) / (left + right), 0.5, 0.03);
        EXPECT_NEAR(double(top) / (top + bottom), 0.5, 0.03);
    }
}

// Both calls draw from the one generator, so they must be repeated in the same order after
// reseeding to give the same points.
TEST_F(CameraManagerTest, ASeedRepeatsTheSamePoints) {
    Random::InitState(99);
    Vector2 first = CameraManager::GetRandomPointOutsideCamera(2);
    Vector2 inside = CameraManager::GetPointInsideCamera(0);
    Random::InitState(99);
    EXPECT_EQ(CameraManager::GetRandomPointOutsideCamera(2), first);
    EXPECT_EQ(CameraManager::GetPointInsideCamera(0), inside);
}

} // namespace
} // namespace Quellhorn::Testing
