#include "engine/physics/Rigidbody2D.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

class BodyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
    }
    Rigidbody2D& MakeBody(Vector2 at = {}) {
        GameObject& object = GameObject::Create("body");
        object.transform().SetPosition(at);
        return object.AddComponent<Rigidbody2D>();
    }
};

// A body set up one way, pushed (or not) before every step, and where it must be after one
// second of 50 fixed steps: the closed-form solution of its motion.
struct PathCase {
    const char* name;
    std::function<void(Rigidbody2D&)> setUp;
    std::function<void(Rigidbody2D&)> beforeEachStep;
    Vector2 position; // after 1 s
    Vector2 velocity; // after 1 s
    // Test listings show the case by its name rather than as raw bytes.
    friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
};

class BodyPathTest : public BodyTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(BodyPathTest, FollowsItsClosedFormPath) {
    const PathCase& c = GetParam();
    Rigidbody2D& body = MakeBody({1, 2});
    c.setUp(body);
    for (int i = 0; i < 50; ++i) {
        if (c.beforeEachStep)
            c.beforeEachStep(body);
        Step(0.02);
    }
    EXPECT_NEAR(body.position().x, c.position.x, 1e-3f);
    EXPECT_NEAR(body.position().y, c.position.y, 1e-3f);
    EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-3f);
}

const float e2 = std::exp(-2.0f);

INSTANTIATE_TEST_SUITE_P(
    Motion, BodyPathTest,
    ::testing::Values(
        // v0 = J / m = 4 along x, drag 2: x = x0 + v0 (1 - e^-2t) / 2, v = v0 e^-2t.
        PathCase{"ImpulseWithDrag",
                 [](Rigidbody2D& b) {
                     b.SetGravityScale(0);
                     b.SetMass(0.5f);
                     b.SetDrag(2);
                     b.AddForce({2, 0}, ForceMode2D::Impulse);
                 },
                 nullptr,
                 {1 + 4 * (1 - e2) / 2, 2},
                 {4 * e2, 0}},
        // y = y0 + v0 t + g s t^2 / 2 with g = -9.81, s = 2.
        PathCase{"Gravity",
                 [](Rigidbody2D& b) {
                     b.SetVelocity({1, 3});
                     b.SetGravityScale(2);
                 },
                 nullptr,
                 {2, 2 + 3 - 9.81f},
                 {1, 3 - 19.62f}},
        // A steady force F on mass m against drag c: a = F/m, x = a t / c - a (1 - e^-ct) / c^2.
        PathCase{"SteadyForceAgainstDrag",
                 [](Rigidbody2D& b) {
                     b.SetGravityScale(0);
                     b.SetMass(2);
                     b.SetDrag(2);
                 },
                 [](Rigidbody2D& b) {
                     b.AddForce({0, 8});
                 },
                 {1, 2 + 4.0f / 2 - 4 * (1 - e2) / 4},
                 {0, 2 * (1 - e2)}},
        // Kinematic bodies keep their velocity whatever pushes them.
        PathCase{"KinematicIgnoresForcesAndGravity",
                 [](Rigidbody2D& b) {
                     b.SetBodyType(RigidbodyType2D::Kinematic);
                     b.SetVelocity({-3, 1});
                     b.AddForce({100, 0}, ForceMode2D::Impulse);
                 },
                 [](Rigidbody2D& b) {
                     b.AddForce({0, 50});
                 },
                 {-2, 3},
                 {-3, 1}},
        PathCase{"StaticNeverMoves",
                 [](Rigidbody2D& b) {
                     b.SetBodyType(RigidbodyType2D::Static);
                     b.SetVelocity({5, 5});
                 },
                 [](Rigidbody2D& b) {
                     b.AddForce({0, 50});
                 },
                 {1, 2},
                 {0, 0}},
        PathCase{"UnsimulatedStaysPut",
                 [](Rigidbody2D& b) {
                     b.SetVelocity({5, 5});
                     b.SetSimulated(false);
                 },
                 nullptr,
                 {1, 2},
                 {5, 5}}),
    [](const ::testing::TestParamInfo<PathCase>& entry) { return std::string(entry.param.name); });

TEST_F(BodyTest, SpinDecaysWithAngularDragAndTurnsTheObject) {
    Rigidbody2D& body = MakeBody();
    body.SetGravityScale(0);
    body.SetAngularVelocity(90);
    body.SetAngularDrag(0.5f);
    Steps(50, 0.02);
    // theta = w0 (1 - e^-ct) / c
    float expected = 90 * (1 - std::exp(-0.5f)) / 0.5f;
    EXPECT_NEAR(body.rotation(), expected, 1e-2f);
    EXPECT_NEAR(body.angularVelocity(), 90 * std::exp(-0.5f), 1e-3f);
}

TEST_F(BodyTest, SettingTheTransformMovesTheBody) {
    Rigidbody2D& body = MakeBody();
    body.SetGravityScale(0);
    body.SetVelocity({1, 0});
    Steps(10, 0.02);
    body.transform().SetPosition({-5, 7});
    Step(0.02);
    EXPECT_NEAR(body.position().x, -5 + 0.02f, 1e-5f);
    EXPECT_NEAR(body.position().y, 7, 1e-5f);
}

TEST_F(BodyTest, StepsFollowGameTimeInFixedSteps) {
    Rigidbody2D& body = MakeBody();
    body.SetGravityScale(0);
    body.SetVelocity({1, 0});
    Step(0.3); // 15 fixed steps
    EXPECT_NEAR(body.position().x, 0.3f, 1e-5f);
    Time::SetTimeScale(0);
    Steps(5, 0.3);
    EXPECT_NEAR(body.position().x, 0.3f, 1e-5f);
}

TEST_F(BodyTest, MassHasAPositiveFloor) {
    Rigidbody2D& body = MakeBody();
    for (float bad : {0.0f, -3.0f, std::nanf("")}) {
        body.SetMass(bad);
        EXPECT_GT(body.mass(), 0) << bad;
    }
    body.SetGravityScale(0);
    body.AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_TRUE(std::isfinite(body.velocity().x));
}

// A body at rest is left alone by the step until something changes its motion: each way of
// setting it moving again must take effect at the next step.
TEST_F(BodyTest, ResumesFromRestWhateverSetsItMoving) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> setUp; // leaves the body at rest
        std::function<void(Rigidbody2D&)> act;
    };
    PhysicsWorld& world = PhysicsWorld::Current();
    auto none = [](Rigidbody2D&) {};
    const Case cases[] = {
        {"velocity", none, [](Rigidbody2D& b) { b.SetVelocity({1, 0}); }},
        {"force", none, [](Rigidbody2D& b) { b.AddForce({50, 0}); }},
        {"impulse", none, [](Rigidbody2D& b) { b.AddForce({1, 0}, ForceMode2D::Impulse); }},
        {"world gravity", none, [&](Rigidbody2D&) { world.SetGravity({9.81f, 0}); }},
        {"gravity scale",
         [&](Rigidbody2D& b) {
             world.SetGravity({-9.81f, 0});
             b.SetGravityScale(0);
         },
         [](Rigidbody2D& b) { b.SetGravityScale(-1); }},
        {"kinematic to dynamic",
         [&](Rigidbody2D& b) {
             world.SetGravity({9.81f, 0});
             b.SetBodyType(RigidbodyType2D::Kinematic);
         },
         [](Rigidbody2D& b) { b.SetBodyType(RigidbodyType2D::Dynamic); }},
        {"simulated again",
         [](Rigidbody2D& b) {
             b.SetVelocity({1, 0});
             b.SetSimulated(false);
         },
         [](Rigidbody2D& b) { b.SetSimulated(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetGravity({0, 0});
        Rigidbody2D& body = MakeBody({1, 2});
        c.setUp(body);
        Steps(5, 0.02);
        EXPECT_EQ(body.position(), (Vector2{1, 2}));
        c.act(body);
        Step(0.02);
        EXPECT_GT(body.position().x, 1);
        EXPECT_EQ(body.position().y, 2);
        Destroy(body.gameObject());
        Step(0.02);
    }
}

} // namespace
