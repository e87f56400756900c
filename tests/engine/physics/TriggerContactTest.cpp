/*
 * Checks when trigger contacts begin and end, who hears about them and in what order, and whether
 * the pair search misses or invents an overlap. Objects carry a component that writes each enter
 * and exit into a journal, which the tests compare line by line after a step. Contacts begin in a
 * step, but end either in a step, when shapes part, or at once, when a collider or object leaves.
 * The last large test compares the world's contacts and query results with a plain check of each
 * collider against the others.
 */
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;
using Quellhorn::Testing::Journal;

namespace {

// The logging components are created without arguments, so they reach the running test's journal
// through this pointer. It must be set before a contact is raised, since the handlers use it
// unchecked.
Journal* journal = nullptr;

// Writes "<self> enter <other>" and "<self> exit <other>"; may run a reaction on enter.
class ContactLog : public Component {
public:
    // The line is written before the reaction runs, so anything the reaction causes appears after
    // the enter that led to it.
    void OnTriggerEnter(Collider2D& other) override {
        journal->Add(std::string(gameObject().name()) + " enter " + std::string(other.gameObject().name()));
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerExit(Collider2D& other) override {
        journal->Add(std::string(gameObject().name()) + " exit " + std::string(other.gameObject().name()));
    }
    std::function<void(Collider2D&)> onEnter;
};

// The object must have a circle collider, as the result of the lookup is dereferenced without a
// test.
CircleCollider2D& ColliderOf(GameObject& object) {
    return *object.GetComponent<CircleCollider2D>();
}
PhysicsWorld& World() {
    return PhysicsWorld::Current();
}

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &log;
        Start();
    }
    // The base goes first so that an exit raised while the engine shuts down would still find a
    // journal to write to.
    void TearDown() override {
        EngineTest::TearDown();
        journal = nullptr;
    }

    static GameObject& Circle(const std::string& name, Vector2 at, float radius, bool trigger,
                              int layer = 0) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.transform().SetPosition(at);
        object.AddComponent<ContactLog>();
        auto& collider = object.AddComponent<CircleCollider2D>();
        collider.SetRadius(radius);
        collider.SetIsTrigger(trigger);
        return object;
    }

    Journal log;
};

using Lines = std::vector<std::string>;

// Two objects: "A", a trigger on layer 0, and "B", a plain circle on layer 1 with a kinematic
// body. Each case starts them either overlapping (after the enters were raised and forgotten) or
// apart, does one thing, runs one step and lists what both objects heard.
struct ContactCase {
    const char* name;
    bool startOverlapping;
    std::function<void(GameObject& a, GameObject& b)> act;
    Lines expected;
    // Test listings show the case by its name rather than as raw bytes.
    friend void PrintTo(const ContactCase& c, std::ostream* out) { *out << c.name; }
};

class ContactCaseTest : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

// Radii of 0.5 each make the pair touch below a distance of 1, so 0.6 starts them together and 5
// apart. The first step settles that start and the assertion stops the case if it is wrong.
// Clearing the journal then leaves just what the action causes.
TEST_P(ContactCaseTest, RaisesTheRightEnterAndExit) {
    const ContactCase& c = GetParam();
    GameObject& a = Circle("A", {0, 0}, 0.5f, true, 0);
    GameObject& b = Circle("B", c.startOverlapping ? Vector2{0.6f, 0} : Vector2{5, 0}, 0.5f, false, 1);
    b.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    Step();
    ASSERT_EQ(log.lines, (c.startOverlapping ? Lines{"A enter B", "B enter A"} : Lines{}));
    log.lines.clear();
    // These references are taken before the action because it may destroy B. A reference to a
    // destroyed collider tests false, which keeps the touching check below from using it and makes
    // the expected contact count 0.
    Ref<Collider2D> colliderA = &ColliderOf(a), colliderB = &ColliderOf(b);
    c.act(a, b);
    Step();
    EXPECT_EQ(log.lines, c.expected);
    bool touching = colliderA && colliderB && World().IsTouching(*colliderA, *colliderB);
    EXPECT_EQ(World().contactCount(), touching ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ContactCaseTest,
    ::testing::Values(
        ContactCase{"StayingTogetherRaisesNothing", true, [](GameObject&, GameObject&) {}, {}},
        ContactCase{"MovingApart",
                    true,
                    [](GameObject&, GameObject& b) {
                        b.transform().SetPosition({1.2f, 0});
                    },
                    {"A exit B", "B exit A"}},
        ContactCase{"MovedOntoAnother",
                    false,
                    [](GameObject&, GameObject& b) {
                        b.transform().SetPosition({0, 0.9f});
                    },
                    {"A enter B", "B enter A"}},
        ContactCase{"BodyVelocityCarriesItOnto",
                    false,
                    [](GameObject&, GameObject& b) {
                        // B must be carried by its body and be found touching A within a single
                        // step call, with no change to its transform by the test.
                        b.GetComponent<Rigidbody2D>()->SetVelocity({-200, 0});
                    },
                    {"A enter B", "B enter A"}},
        ContactCase{"ColliderDisabled",
                    true,
                    [](GameObject&, GameObject& b) { ColliderOf(b).SetEnabled(false); },
                    {"A exit B", "B exit A"}},
        ContactCase{"ColliderDisabledAndEnabledAgain",
                    true,
                    [](GameObject&, GameObject& b) {
                        // Switching off and on is not a change that cancels out: the old contact
                        // ends with its exits, and the next step starts a new one with fresh
                        // enters, although nothing moved.
                        ColliderOf(b).SetEnabled(false);
                        ColliderOf(b).SetEnabled(true);
                    },
                    {"A exit B", "B exit A", "A enter B", "B enter A"}},
        ContactCase{"ObjectDeactivatedHearsNothing",
                    true,
                    [](GameObject&, GameObject& b) { b.SetActive(false); },
                    {"A exit B"}},
        ContactCase{"ObjectDeactivatedAndActivatedAgain",
                    true,
                    [](GameObject&, GameObject& b) {
                        // B misses the exit because it is inactive when the contact ends, but it
                        // is active again by the step and so hears the new enter.
                        b.SetActive(false);
                        b.SetActive(true);
                    },
                    {"A exit B", "A enter B", "B enter A"}},
        ContactCase{"ActivatedOverAnother",
                    false,
                    [](GameObject&, GameObject& b) {
                        b.SetActive(false);
                        b.transform().SetPosition({0.3f, 0.3f});
                        b.SetActive(true);
                    },
                    {"A enter B", "B enter A"}},
        ContactCase{"ObjectDestroyed", true, [](GameObject&, GameObject& b) { Destroy(b); }, {"A exit B"}},
        ContactCase{"BodyStopsBeingSimulated",
                    true,
                    [](GameObject&, GameObject& b) { b.GetComponent<Rigidbody2D>()->SetSimulated(false); },
                    {"A exit B", "B exit A"}},
        ContactCase{"BodySimulatedAgain",
                    true,
                    [](GameObject&, GameObject& b) {
                        b.GetComponent<Rigidbody2D>()->SetSimulated(false);
                        b.GetComponent<Rigidbody2D>()->SetSimulated(true);
                    },
                    {"A exit B", "B exit A", "A enter B", "B enter A"}},
        ContactCase{"LayersStopMeeting",
                    true,
                    [](GameObject&, GameObject&) { World().SetLayersCollide(0, 1, false); },
                    {"A exit B", "B exit A"}},
        ContactCase{"LayersThatDoNotMeetNeverTouch",
                    false,
                    [](GameObject&, GameObject& b) {
                        // The layers are given in the reverse order of the case above, which must
                        // make no difference.
                        World().SetLayersCollide(1, 0, false);
                        b.transform().SetPosition({0, 0});
                    },
                    {}},
        ContactCase{"NoLongerATrigger",
                    true,
                    [](GameObject& a, GameObject&) { ColliderOf(a).SetIsTrigger(false); },
                    {"A exit B", "B exit A"}},
        ContactCase{"NeitherATrigger",
                    false,
                    [](GameObject& a, GameObject& b) {
                        // Two plain colliders raise nothing even when their centres coincide,
                        // since a contact needs at least one trigger.
                        ColliderOf(a).SetIsTrigger(false);
                        b.transform().SetPosition({0, 0});
                    },
                    {}},
        ContactCase{"RadiusGrownAtRunTime",
                    false,
                    [](GameObject& a, GameObject&) { ColliderOf(a).SetRadius(4.6f); },
                    {"A enter B", "B enter A"}},
        ContactCase{"OffsetMovedAtRunTime",
                    true,
                    [](GameObject& a, GameObject&) { ColliderOf(a).SetOffset({-3, 0}); },
                    {"A exit B", "B exit A"}},
        ContactCase{"ScaledObjectReachesFurther",
                    false,
                    [](GameObject& a, GameObject&) {
                        // The stretch is along y while B lies along x, yet the circle still
                        // reaches it: the larger axis scales the whole radius, so 0.5 * 9.5 + 0.5
                        // = 5.25 exceeds the distance of 5.
                        a.transform().SetLocalScale({1, 9.5f, 1});
                    },
                    {"A enter B", "B enter A"}},
        ContactCase{"NoStepsWhileTimeStands",
                    true,
                    [](GameObject&, GameObject& b) {
                        // With the time scale at 0 no fixed step runs, so the move goes unnoticed
                        // and the old contact is still counted.
                        Time::SetTimeScale(0);
                        b.transform().SetPosition({5, 0});
                    },
                    {}}),
    [](const ::testing::TestParamInfo<ContactCase>& entry) { return std::string(entry.param.name); });

TEST_F(PhysicsTest, ContactsWaitWhileTimeStandsAndResumeAfter) {
    GameObject& a = Circle("A", {0, 0}, 0.5f, true);
    GameObject& b = Circle("B", {0.5f, 0}, 0.5f, false);
    Step();
    log.lines.clear();
    Time::SetTimeScale(0);
    b.transform().SetPosition({5, 0});
    Steps(10);
    EXPECT_TRUE(log.lines.empty());
    // This answers from the contacts recorded by the last step, not from the present shapes, which
    // are 5 units apart by now.
    EXPECT_TRUE(World().IsTouching(ColliderOf(a), ColliderOf(b)));
    Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(log.lines, (Lines{"A exit B", "B exit A"}));
}

// Two ways of leaving differ in who hears the exit. A deactivated object hears nothing, so only
// the aura reports E1, whereas an object whose collider is disabled stays active and hears its own
// exit, as E2 does.
TEST_F(PhysicsTest, LeavingEndsContactsAtOnceEvenWhileTimeStands) {
    Circle("Aura", {0, 0}, 2, true);
    GameObject& first = Circle("E1", {1, 0}, 0.5f, false);
    GameObject& second = Circle("E2", {-1, 0}, 0.5f, false);
    Step();
    log.lines.clear();
    Time::SetTimeScale(0);
    first.SetActive(false);
    EXPECT_EQ(log.lines, (Lines{"Aura exit E1"})) << "raised inside the call, with no step to wait for";
    ColliderOf(second).SetEnabled(false);
    EXPECT_EQ(log.lines, (Lines{"Aura exit E1", "Aura exit E2", "E2 exit Aura"}));
    EXPECT_EQ(World().contactCount(), 0);
}

// An enter is delivered to both sides before the contact's end is announced, even if the first
// handler causes that end. The exit then reaches Enemy alone, because Mine is inactive by that
// time.
TEST_F(PhysicsTest, BothObjectsHearTheEnterWhenTheFirstDeactivatesItself) {
    GameObject& mine = Circle("Mine", {0, 0}, 0.5f, true);
    Circle("Enemy", {0.2f, 0}, 0.5f, false);
    mine.GetComponent<ContactLog>()->onEnter = [&mine](Collider2D&) { mine.SetActive(false); };
    Step();
    EXPECT_EQ(log.lines, (Lines{"Mine enter Enemy", "Enemy enter Mine", "Enemy exit Mine"}));
    EXPECT_EQ(World().contactCount(), 0);
}

TEST_F(PhysicsTest, ColliderDisabledInADeliveryGetsNoFurtherEnter) {
    GameObject& shot = Circle("Shot", {0, 0}, 0.5f, true);
    Circle("E1", {0.2f, 0}, 0.5f, false);
    Circle("E2", {-0.2f, 0}, 0.5f, false);
    Circle("Player", {0, 0.2f}, 0.5f, true);
    shot.GetComponent<ContactLog>()->onEnter = [&shot](Collider2D&) { ColliderOf(shot).SetEnabled(false); };
    Step();
    // The shot's pairs come first (it arrived first); its later pairs with E2 and Player are
    // dropped unannounced, while the Player's own pairs go on.
    EXPECT_EQ(log.lines, (Lines{"Shot enter E1", "E1 enter Shot", "E1 enter Player", "Player enter E1",
                                "E2 enter Player", "Player enter E2", "Shot exit E1", "E1 exit Shot"}));
    // The eight lines are three pairs of enters and one pair of exits. A second step shows that
    // the dropped pairs were not merely put off, and that the exits are not raised twice.
    Step();
    EXPECT_EQ(log.lines.size(), 8u) << "nothing further while the shot stays disabled";
}

TEST_F(PhysicsTest, ColliderDestroyedAtOnceInsideAHandlerIsSkippedSafely) {
    GameObject& a = Circle("A", {0, 0}, 0.5f, true);
    GameObject& b = Circle("B", {0.2f, 0}, 0.5f, false);
    Circle("C", {-0.2f, 0}, 0.5f, false);
    // The name check limits the destruction to the first enter, so A's later enter with C leaves B
    // alone. B never hears its own enter and A hears no exit for it, while the contact between A
    // and C goes on and is the one counted at the end.
    a.GetComponent<ContactLog>()->onEnter = [&](Collider2D& other) {
        if (other.gameObject().name() == "B")
            engine->DestroyImmediate(b);
    };
    Step();
    EXPECT_EQ(log.lines, (Lines{"A enter B", "A enter C", "C enter A"}));
    EXPECT_EQ(World().contactCount(), 1);
}

// The circle and box share an object and the child shares their body, so no pair among the three
// may touch. Once the body is gone, the circle trigger meets the child's collider. The box still
// adds no lines: it shares an object with the circle, and neither it nor the child's collider is a
// trigger.
TEST_F(PhysicsTest, CollidersOfOneBodyOrObjectNeverTouchEachOther) {
    GameObject& enemy = Circle("Enemy", {0, 0}, 0.5f, true);
    enemy.AddComponent<BoxCollider2D>();
    GameObject& part = GameObject::Create("Part", enemy.transform());
    part.AddComponent<ContactLog>();
    auto& partCollider = part.AddComponent<CircleCollider2D>();
    auto& body = enemy.AddComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);
    Step();
    EXPECT_TRUE(log.lines.empty()) << "the child's collider joined the body added after it";
    EXPECT_EQ(partCollider.attachedRigidbody(), &body);
    Destroy(body);
    Steps(2);
    EXPECT_EQ(partCollider.attachedRigidbody(), nullptr);
    EXPECT_EQ(log.lines, (Lines{"Enemy enter Part", "Part enter Enemy"}))
        << "apart from the body, it is its own";
}

// Of two layers that meet, the one with fewer colliders goes into the step's grid and the other
// looks into its cells: a crowd's triggers must still find a few plain colliders, and a
// collider too big for the grid must find everything it overlaps.
TEST_F(PhysicsTest, PairsAreFoundFromTheSmallerLayerAndFromBigColliders) {
    // The triggers stand 1 apart with radius 0.4, so they miss one another. P reaches 0.3 + 0.4 =
    // 0.7 and touches T2 alone, while Big covers all six, which makes 7 contacts. Big and P
    // overlap too, but neither is a trigger.
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 6; ++i)
        crowd.push_back(&Circle(fmt::format("T{}", i), {static_cast<float>(i), 0}, 0.4f, true, 3));
    GameObject& plain = Circle("P", {2, 0}, 0.3f, false, 4);
    GameObject& big = Circle("Big", {0, 0}, 40, false, 5);
    Step();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(World().IsTouching(ColliderOf(plain), ColliderOf(*crowd[i])), i == 2) << i;
        EXPECT_TRUE(World().IsTouching(ColliderOf(big), ColliderOf(*crowd[i]))) << i;
    }
    EXPECT_FALSE(World().IsTouching(ColliderOf(big), ColliderOf(plain)));
    EXPECT_EQ(World().contactCount(), 7);
}

// Every pair the grid reports must be a true overlap and every true overlap must be reported,
// for shapes of every size (some spanning hundreds of cells), turned boxes and negative places;
// and queries must agree with testing every collider. One crowd packs a dense grid; crowds
// thousands of units apart leave it sparse, so cells are hashed.
class BroadphaseTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(BroadphaseTest, FindsExactlyTheOverlappingPairsAndQueryHits) {
    // The fixed seed repeats the same layout from run to run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-30, 30), unit(0, 1);
    const float crowdApart = GetParam();
    std::vector<Collider2D*> all;
    for (int i = 0; i < 400; ++i) {
        GameObject& object = GameObject::Create(fmt::format("o{}", i));
        object.SetLayer(i % 3);
        // The remainders give four crowd places when the parameter is not 0. With 5000, object 7
        // belongs to the crowd at (15000, -5000); with 0, the four fall together into one.
        Vector2 crowd{crowdApart * static_cast<float>(i % 4), -crowdApart * static_cast<float>(i % 2)};
        object.transform().SetPosition(crowd + Vector2{place(random), place(random)});
        object.transform().SetEulerZ(unit(random) * 360);
        // About 3 in 100 objects may be up to 40 units in size and the rest stay below 2.5. With
        // the cell size of 1.5 set further down, a shape 40 wide spans some 27 cells a side.
        float size = unit(random) < 0.03f ? 40 * unit(random) : 2.5f * unit(random);
        Collider2D* collider;
        if (i % 2) {
            auto& box = object.AddComponent<BoxCollider2D>();
            box.SetSize({size, size * (0.2f + unit(random))});
            box.SetOffset({0.3f, -0.2f});
            collider = &box;
        } else {
            auto& circle = object.AddComponent<CircleCollider2D>();
            circle.SetRadius(size * 0.5f);
            collider = &circle;
        }
        collider->SetIsTrigger(unit(random) < 0.4f);
        // Creation order is kept here because the query results are later compared against this
        // list, order included.
        all.push_back(collider);
    }
    World().SetLayersCollide(1, 2, false);
    World().SetCellSize(1.5f);
    Step();
    int expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // The expected answer comes from the rules alone, without the grid: one of the two is
            // a trigger, their layers meet and their world shapes overlap. Starting the inner loop
            // at i + 1 takes each pair once, so the sum can be compared with the contact count.
            Collider2D& a = *all[i];
            Collider2D& b = *all[j];
            bool meets = (a.isTrigger() || b.isTrigger()) &&
                         World().LayersCollide(a.gameObject().layer(), b.gameObject().layer()) &&
                         Shape2D::Overlap(a.WorldShape(), b.WorldShape());
            expected += meets;
            ASSERT_EQ(World().IsTouching(a, b), meets)
                << a.gameObject().name() << " and " << b.gameObject().name();
        }
    EXPECT_EQ(World().contactCount(), expected);
    // Guards against a layout so thin that the comparisons above would pass with hardly an overlap
    // to find.
    EXPECT_GT(expected, 50);

    std::vector<Collider2D*> found;
    for (int q = 0; q < 40; ++q) {
        Vector2 crowd{crowdApart * static_cast<float>(q % 4), -crowdApart * static_cast<float>(q % 2)};
        Shape2D probe =
            q % 2 ? Shape2D::Box(crowd + Vector2{place(random), place(random)},
                                 {6 * unit(random), 3 * unit(random)}, 360 * unit(random))
                  : Shape2D::Circle(crowd + Vector2{place(random), place(random)}, 4 * unit(random));
        // Every third query, starting with the first, looks at layers 0 and 2 only. For an object
        // on layer 1, 0b101 shifted right by 1 ends in a 0 bit, so it is left out of the expected
        // hits.
        uint32_t mask = q % 3 ? PhysicsWorld::AllLayers : 0b101u;
        std::vector<Collider2D*> truth;
        for (Collider2D* c : all)
            if ((mask >> c->gameObject().layer() & 1u) && Shape2D::Overlap(probe, c->WorldShape()))
                truth.push_back(c);
        // The world's queries take plain measures rather than a shape, so the box's full size is
        // rebuilt from its half extents and its angle in degrees from the direction of its x axis.
        if (probe.kind == Shape2D::Kind::Circle)
            World().OverlapCircleAll(probe.center, probe.radius, found, mask);
        else
            World().OverlapBoxAll(probe.center, probe.halfExtents * 2,
                                  std::atan2(probe.axisX.y, probe.axisX.x) * Rad2Deg, found, mask);
        // Comparing the lists whole checks the order of arrival as well as the hits, and would
        // show a collider reported twice.
        EXPECT_EQ(found, truth) << "query " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, BroadphaseTest, ::testing::Values(0.0f, 5000.0f),
                         [](const ::testing::TestParamInfo<float>& entry) {
                             return std::string(entry.param > 0 ? "SparseCrowdsHashed" : "OneCrowdDense");
                         });

// A place that is not a number must neither match anything nor leave lasting damage: A touches
// nothing while it is there, a query at such a point finds nothing, and A enters B normally once
// it is back at the origin.
TEST_F(PhysicsTest, ObjectAtAPlaceThatIsNotFiniteTouchesNothing) {
    GameObject& a = Circle("A", {0, 0}, 0.5f, true);
    Circle("B", {0, 0}, 0.5f, false);
    a.transform().SetPosition({std::nanf(""), 0});
    Step();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(World().OverlapPoint({std::nanf(""), 0}), nullptr);
    a.transform().SetPosition({0, 0});
    Step();
    EXPECT_EQ(log.lines, (Lines{"A enter B", "B enter A"}));
}

} // namespace
