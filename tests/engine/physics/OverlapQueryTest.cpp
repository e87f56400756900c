/*
 * Checks where colliders lie in world space and what the physics world's point, circle and box
 * queries return for them. The box and circle tests ask a collider directly, while the query tests
 * place objects, call the world's fixed step by hand and then ask the world. That split matters
 * because a query answers from the places left by the last step, yet already knows about colliders
 * that joined or left since. Results land in one list shared by a test's queries, and their order
 * is part of what is checked.
 */
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

class QueryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
    // Sets layer and position before the collider is added, so the collider joins an object that
    // is already in place. Call order matters to the tests, because query results are expected in
    // the order in which colliders first arrived.
    static CircleCollider2D& Circle(const char* name, Vector2 at, float radius, int layer = 0) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.transform().SetPosition(at);
        auto& c = object.AddComponent<CircleCollider2D>();
        c.SetRadius(radius);
        return c;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
        std::vector<std::string> names;
        for (Collider2D* c : found)
            names.emplace_back(c->gameObject().name());
        return names;
    }
    PhysicsWorld& world() { return PhysicsWorld::Current(); }
    std::vector<Collider2D*> found;
};

// One box: 2 x 1, offset (1, 0), on an object at (3, 0) turned 90 degrees and scaled by 2. Its
// world centre is therefore (3, 2), its long side (4 units) runs along y and its short one
// (2 units) along x.
struct PointCase {
    Vector2 point;
    bool inside;
};

// The offset goes through the object's scale and turn before its position is added: (1, 0) becomes
// (2, 0), then (0, 2), and lands at (3, 2). The box therefore spans x from 2 to 4 and y from 0 to
// 4. The point (1.5, 2) tells the turn apart, since an unturned box with that centre would reach
// from x = 1 to 5 and contain it.
TEST_F(QueryTest, BoxTurnsScalesAndCarriesItsOffsetWithTheObject) {
    GameObject& object = GameObject::Create("box");
    object.transform().SetPosition({3, 0});
    object.transform().SetEulerZ(90);
    object.transform().SetLocalScale({2, 2, 1});
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetSize({2, 1});
    box.SetOffset({1, 0});
    const PointCase cases[] = {
        {{3, 2}, true},      {{3, 3.99f}, true},  {{3, 0.01f}, true}, {{3.99f, 2}, true}, {{2.01f, 2}, true},
        {{3, 4.01f}, false}, {{4.01f, 2}, false}, {{1.5f, 2}, false}, {{5, 2}, false},    {{3, -0.5f}, false},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(box.OverlapPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
    Rect bounds = box.bounds();
    EXPECT_NEAR(bounds.x, 2, 1e-4f);
    EXPECT_NEAR(bounds.y, 0, 1e-4f);
    EXPECT_NEAR(bounds.width, 2, 1e-4f);
    EXPECT_NEAR(bounds.height, 4, 1e-4f);
}

// A circle stays round under uneven scale by taking the larger magnitude, so (2, -3) gives 0.5 * 3
// = 1.5 along both axes and the sign is ignored. A negative radius is stored as 0.
TEST_F(QueryTest, CircleRadiusScalesWithTheLargerAxis) {
    CircleCollider2D& circle = Circle("c", {0, 0}, 0.5f);
    circle.transform().SetLocalScale({2, -3, 1});
    EXPECT_TRUE(circle.OverlapPoint({0, 1.49f}));
    EXPECT_TRUE(circle.OverlapPoint({1.49f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({1.51f, 0}));
    circle.SetRadius(-1);
    EXPECT_EQ(circle.radius(), 0);
}

TEST_F(QueryTest, ShapeQueriesFilterByLayerAndListInArrivalOrder) {
    Circle("far", {10, 0}, 0.5f, 0);
    Circle("b", {1, 0}, 0.5f, 0);
    Circle("enemy", {0, 0.7f}, 0.5f, 3);
    Circle("a", {-1, 0}, 0.5f, 0);
    world().OnFixedStep();
    // The circles at distance 1 count because 0.6 + 0.5 = 1.1 reaches them. The next query reuses
    // the filled list and must leave just its own hit there, so a query replaces earlier contents.
    EXPECT_EQ(world().OverlapCircleAll({0, 0}, 0.6f, found), 3);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"b", "enemy", "a"}));
    EXPECT_EQ(world().OverlapCircleAll({0, 0}, 0.6f, found, 1u << 3), 1);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"enemy"}));
    EXPECT_EQ(world().OverlapCircle({0, 0}, 0.6f, ~(1u << 3))->gameObject().name(), "b");
    // The box reaches 0.1 up and down, while the enemy's lowest point is at 0.7 - 0.5 = 0.2.
    // Turned by 90 degrees it reaches 1.6 along y but 0.1 along x, short of the side circles,
    // which begin at 0.5.
    EXPECT_EQ(world().OverlapBoxAll({0, 0}, {3.2f, 0.2f}, 0, found), 2)
        << "a thin box along x misses the enemy";
    EXPECT_EQ(world().OverlapBoxAll({0, 0}, {3.2f, 0.2f}, 90, found), 1)
        << "turned, it reaches only the enemy";
    EXPECT_EQ(world().OverlapPoint({10.4f, 0})->gameObject().name(), "far");
    EXPECT_EQ(world().OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(world().OverlapCircleAll({0, 0}, 1000, found), 4)
        << "a query wider than the grid tests everyone";
}

TEST_F(QueryTest, QueriesSeeCollidersThatJoinedOrLeftSinceTheStep) {
    CircleCollider2D& leaving = Circle("leaving", {0, 0}, 0.5f);
    world().OnFixedStep();
    CircleCollider2D& joining = Circle("joining", {0.2f, 0}, 0.5f);
    // Disabling takes effect for queries without another step, just as the newly made circle is
    // found without one.
    leaving.SetEnabled(false);
    EXPECT_EQ(world().OverlapPointAll({0, 0}, found), 1);
    EXPECT_EQ(found.front(), &joining);
    leaving.gameObject().SetActive(true);
    leaving.SetEnabled(true);
    EXPECT_EQ(world().OverlapPointAll({0, 0}, found), 2);
    EXPECT_EQ(found.front(), &leaving) << "order follows first arrival, not the latest one";
}

// The step reads a collider's place from its transform's own values and its parents', and the
// queries' grid is made on the first query after a step: a child of a turned, scaled parent
// must be where its world matrix says, after every step, and stay there between steps.
TEST_F(QueryTest, QueriesFollowEachStepAndParentsBetweenThem) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({5, 0});
    parent.transform().SetEulerZ(90);
    parent.transform().SetLocalScale({2, 2, 1});
    CircleCollider2D& child = Circle("child", {0, 0}, 0.5f);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({1, 0, 0});
    world().OnFixedStep();
    // Centre (5, 2), radius 1.
    EXPECT_EQ(world().OverlapPoint({5, 2.9f}), &child);
    EXPECT_EQ(world().OverlapPoint({5, 3.1f}), nullptr);
    parent.transform().SetPosition({-5, 0});
    EXPECT_EQ(world().OverlapPoint({5, 2.9f}), &child) << "until the next step, where the step left it";
    world().OnFixedStep();
    EXPECT_EQ(world().OverlapPoint({5, 2.9f}), nullptr);
    EXPECT_EQ(world().OverlapPoint({-5, 2.9f}), &child);
    // The parent's scale of 2 times 0.5 leaves a world radius of 0.5, so the circle's top drops
    // from y = 3 to 2.5, between the two points tested.
    child.transform().SetLocalScale({0.5f, 0.5f, 1});
    world().OnFixedStep();
    EXPECT_EQ(world().OverlapPoint({-5, 2.6f}), nullptr);
    EXPECT_EQ(world().OverlapPoint({-5, 2.4f}), &child);
}

// Setting a pair in one order must clear it in the other. Layers outside the valid range are
// ignored when set, never collide when asked about, and have an empty mask.
TEST_F(QueryTest, LayerMatrixIsSymmetricAndIgnoresBadLayers) {
    world().SetLayersCollide(2, 7, false);
    EXPECT_FALSE(world().LayersCollide(7, 2));
    EXPECT_TRUE(world().LayersCollide(2, 2));
    EXPECT_EQ(world().collisionMask(2), ~(1u << 7));
    world().SetLayersCollide(-1, 40, false);
    EXPECT_FALSE(world().LayersCollide(-1, 3));
    EXPECT_EQ(world().collisionMask(40), 0u);
}

} // namespace
