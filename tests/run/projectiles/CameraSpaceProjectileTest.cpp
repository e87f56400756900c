#include "run/projectiles/CameraSpaceProjectile.h"

#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"
#include "run/projectiles/IPlayerProjectileStats.h"
#include "run/projectiles/IStageFieldEdges.h"
#include "tests/support/EngineFixture.h"

namespace Quellhorn::Testing {
namespace {

using namespace Engine;

// A unit square centred on its object.
class Boulder : public Core::CameraSpaceProjectile {
public:
    Rect GetBounds() const override {
        Vector3 at = transform().position();
        return {at.x - 0.5f, at.y - 0.5f, 1, 1};
    }
};

// A field walled only on the right, at x = 3.
class RightWall : public Component, public Core::IStageFieldEdges {
public:
    bool IsPointOutsideFieldRight(Vector2 point, float& distance) const override {
        distance = point.x > 3 ? point.x - 3 : 0;
        return point.x > 3;
    }
    bool IsPointOutsideFieldLeft(Vector2, float& distance) const override { return (distance = 0) != 0; }
    bool IsPointOutsideFieldTop(Vector2, float& distance) const override { return (distance = 0) != 0; }
    bool IsPointOutsideFieldBottom(Vector2, float& distance) const override { return (distance = 0) != 0; }
};

class HeroStats : public Component, public Core::IPlayerProjectileStats {
public:
    float SizeMultiplier() const override { return 1; }
    float ProjectileSpeedMultiplier() const override { return 1.5f; }
    float DurationMultiplier() const override { return 1; }
};

// A square view of half size 5 at the origin and one boulder.
class CameraSpaceProjectileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        GameObject& rig = GameObject::Create("Main Camera");
        rig.SetActive(false);
        rig.AddComponent<Camera>().SetAspect(1);
        rig.AddComponent<Core::CameraManager>();
        rig.SetActive(true);
        boulder = &GameObject::Create("Boulder").AddComponent<Boulder>();
    }

    void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }

    Boulder* boulder = nullptr;
};

TEST_F(CameraSpaceProjectileTest, MovesWithTheHerosSpeedMultiplier) {
    Core::IPlayerProjectileStats::SetCurrent(&GameObject::Create("Hero").AddComponent<HeroStats>());
    boulder->SetSpeed(2);
    boulder->SetDirection({0.6f, 0.8f, 0});
    Step(0.25);
    ExpectNear(boulder->transform().position(), {0.45f, 0.6f, 0});
}

// Standing still (speed 0), so each case shows one frame's bounce from where it was put. The push
// back follows the direction after any turn and lands the bounds on the crossed edge.
TEST_F(CameraSpaceProjectileTest, BouncesOffTheViewOnlyWhenHeadingOut) {
    struct Case {
        const char* name;
        Vector3 at, direction;
        Vector3 expectedAt, expectedDirection;
    } cases[] = {
        {"right, heading out", {5, 0}, {0.6f, 0.8f}, {4.5f, 0.5f / 0.6f * 0.8f}, {-0.6f, 0.8f}},
        {"right, already heading back", {5, 0}, {-0.6f, 0.8f}, {4.5f, 0.5f / 0.6f * 0.8f}, {-0.6f, 0.8f}},
        {"left, heading out", {-5.25f, 0}, {-0.8f, -0.6f}, {-4.5f, -0.75f / 0.8f * 0.6f}, {0.8f, -0.6f}},
        {"top, heading out", {0, 5.5f}, {0.6f, 0.8f}, {0.75f, 4.5f}, {0.6f, -0.8f}},
        {"bottom, heading out", {0, -5.1f}, {0, -1}, {0, -4.5f}, {0, 1}},
        {"corner, both axes", {5, 5}, {0.6f, 0.8f}, {4.5f - 0.375f, 4.5f + 2.0f / 3.0f}, {-0.6f, -0.8f}},
        {"inside", {2, -3}, {1, 0}, {2, -3}, {1, 0}},
        // No motion along x: no finite step along the direction, so it is set back onto the edge.
        {"right, no motion on the axis", {5, 0}, {0, 1}, {4.5f, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boulder->transform().SetPosition(c.at);
        boulder->SetDirection(c.direction);
        Step();
        ExpectNear(boulder->transform().position(), c.expectedAt);
        ExpectNear(boulder->Direction(), c.expectedDirection);
    }
}

TEST_F(CameraSpaceProjectileTest, BouncesOffTheFieldsEdgeInsideTheView) {
    Core::IStageFieldEdges::SetCurrent(&GameObject::Create("Field").AddComponent<RightWall>());
    boulder->transform().SetPosition({3, 1});
    boulder->SetDirection({1, 0});
    Step();
    ExpectNear(boulder->transform().position(), {2.5f, 1});
    ExpectNear(boulder->Direction(), {-1, 0});
}

} // namespace
} // namespace Quellhorn::Testing
