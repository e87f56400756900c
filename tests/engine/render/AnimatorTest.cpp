/*
 * Drives an Animator on a slime object with time steps chosen by hand and checks the sprite,
 * transform, state and events that result. The shared fixture puts a renderer, an event recorder
 * and an animator on one object; a test then sets parameters, calls Update and looks at what
 * changed. The state names, sprites and times expected here come from the slime record, so editing
 * that data can break these tests. The later tests work without the slime: the render system's
 * list of animated things, curve evaluation, time wrapping, and the errors for broken controller
 * records.
 */
#include "engine/render/Animator.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using ::testing::ElementsAre;

// Parameters are addressed by hash, so these strings must match the record letter for letter, the
// space in "Is Charging" included. A hash that matches nothing only logs a warning.
const int hitHash = Animator::StringToHash("Hit");
const int chargingHash = Animator::StringToHash("Is Charging");
const int speedHash = Animator::StringToHash("Speed");

// Writes every animation event it receives into the journal.
class EventRecorder : public Component, public IAnimationEventReceiver {
public:
    // Not owned. It has to be set before the first update that delivers an event, because the
    // handler uses it unchecked.
    Journal* journal = nullptr;
    void OnAnimationEvent(const AnimationEvent& event) override {
        // An event with no string parameter leaves a space at the end of its line, which is why
        // the tests expect "Step 0 0 " and not "Step 0 0".
        journal->Add(fmt::format("{} {} {} {}", event.functionName, event.floatParameter, event.intParameter,
                                 event.stringParameter));
    }
};

// A slime object playing data/animators/slime.json, with a recorder for its events.
class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the controller is loaded: a clip frame naming a sprite the library does
        // not have makes the whole record fail.
        ASSERT_TRUE(SpriteLibrary::LoadDefaultSheet());
        Start();
        GameObject& object = GameObject::Create("slime");
        sprite = &object.AddComponent<SpriteRenderer>();
        object.AddComponent<EventRecorder>().journal = &journal;
        animator = &object.AddComponent<Animator>();
        auto controller = AnimatorController::Load(std::string(QH_DATA_DIR) + "/animators/slime.json");
        ASSERT_TRUE(controller);
        animator->SetController(controller);
    }
    bool In(const char* state) const { return animator->GetCurrentStateInfo().IsName(state); }

    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
    Journal journal;
};

TEST_F(AnimatorTest, UpdateZeroAfterRebindAppliesTheFirstPoseAndStartEventsOnce) {
    // Setting the controller draws nothing by itself; the first update does, even one of zero
    // length.
    EXPECT_EQ(sprite->sprite(), nullptr);
    animator->Update(0);
    EXPECT_EQ(sprite->sprite(), Sprite::Find("slime"));
    EXPECT_FLOAT_EQ(animator->transform().localScale().y, 1);
    // No time has passed, so the event at the start of the clip must not come a second time.
    animator->Update(0);
    EXPECT_THAT(journal.lines, ElementsAre("Step 0 0 "));

    animator->Update(0.25f);
    EXPECT_NEAR(animator->transform().localScale().y, 0.95f, 1e-5f);
    animator->Rebind();
    // A scale no key asks for here, so that only a freshly written pose can bring it back to 1.
    animator->transform().SetLocalScale({1, 0.5f, 1});
    animator->Update(0);
    EXPECT_FLOAT_EQ(animator->transform().localScale().y, 1);
    // Rebind starts the state over, so its event at time 0 is due once more.
    EXPECT_THAT(journal.lines, ElementsAre("Step 0 0 ", "Step 0 0 "));
}

// The animator skips writing a frame's sprite it has already shown; a sprite set any other way
// (by hand, by a second animator on the object) is still replaced by the next update, and an
// animator whose renderer went away stops drawing.
TEST_F(AnimatorTest, SpritesSetBetweenFramesAreStillReplacedByThePose) {
    const Sprite* slime = Sprite::Find("slime");
    const Sprite* bat = Sprite::Find("bat");
    ASSERT_TRUE(slime && bat);
    animator->Update(0);
    ASSERT_EQ(sprite->sprite(), slime);
    // The clip is still on its slime frame. An animator that compared only with its own last write
    // would see no change and leave the bat.
    sprite->SetSprite(bat);
    animator->Update(0.1f);
    EXPECT_EQ(sprite->sprite(), slime) << "set by hand within the same frame";
    sprite->SetSprite(nullptr);
    animator->Update(0);
    EXPECT_EQ(sprite->sprite(), slime) << "cleared by hand";

    // A state change shows its own first frame, and the way back shows the old one again.
    animator->SetTrigger(hitHash);
    // Hit begins with the bat and goes on to the slime. The three steps add up to 0.45 s, enough
    // to pass its exit time and be back in Idle.
    animator->Update(0.05f);
    EXPECT_EQ(sprite->sprite(), bat);
    animator->Update(0.2f);
    EXPECT_EQ(sprite->sprite(), slime);
    animator->Update(0.2f);
    ASSERT_TRUE(In("Idle"));
    sprite->SetSprite(bat);
    animator->Update(0.01f);
    EXPECT_EQ(sprite->sprite(), slime) << "set by hand after a state change";

    // A second animator bound later poses the renderer; the first still writes every frame.
    Animator& second = animator->gameObject().AddComponent<Animator>();
    // The controller is shared but parameters and states are not: the trigger set on the second
    // animator leaves the first in Idle, so one keeps writing the slime and the other the bat.
    second.SetController(animator->controller());
    second.SetTrigger(hitHash);
    second.Update(0.01f);
    EXPECT_EQ(sprite->sprite(), bat);
    animator->Update(0.01f);
    EXPECT_EQ(sprite->sprite(), slime) << "the first animator over the second";
    second.Update(0.01f);
    EXPECT_EQ(sprite->sprite(), bat) << "the second animator over the first";

    Destroy(second);
    // A frame of zero length lets the destruction take effect without moving any clip.
    Step(0);
    sprite->SetSprite(bat);
    animator->Update(0.01f);
    EXPECT_EQ(sprite->sprite(), slime) << "the first animator after the second is gone";

    // From here on the fixture's sprite pointer must not be used, so the last check asks the
    // object for its renderer instead.
    Destroy(*sprite);
    Step(0);
    animator->Update(0.3f);
    animator->Rebind();
    animator->Update(0.3f);
    EXPECT_EQ(animator->gameObject().GetComponent<SpriteRenderer>(), nullptr);
}

TEST_F(AnimatorTest, TriggerIsConsumedAndExitTimeReturns) {
    animator->Update(0);
    animator->SetTrigger(hitHash);
    // Transitions are tried even when no time passes, and the new state's first pose is written in
    // the same update.
    animator->Update(0);
    EXPECT_TRUE(In("Hit"));
    EXPECT_EQ(sprite->sprite(), Sprite::Find("bat"));
    EXPECT_FLOAT_EQ(animator->transform().localRotation().ZDegrees(), 20);
    // Were the trigger still set, the transition from any state would enter Hit again at its first
    // frame and show the bat. The slime proves the clip ran on.
    animator->Update(0.25f);
    EXPECT_TRUE(In("Hit")) << "the trigger was consumed, so Hit does not restart";
    EXPECT_EQ(sprite->sprite(), Sprite::Find("slime"));
    // This makes 0.45 s in Hit, past its exit time, with no parameter needed to leave.
    animator->Update(0.2f);
    EXPECT_TRUE(In("Idle")) << "Hit ends at its exit time";

    // A trigger set in any state leads there again.
    animator->SetTrigger(hitHash);
    animator->Update(0.1f);
    EXPECT_TRUE(In("Hit"));
}

TEST_F(AnimatorTest, BoolAndFloatConditions) {
    // The rows build on each other, each starting from the state the last one left. A speed of 0.5
    // is not enough for Run but 0.6 is, and charging does not pull the slime out of Run. Inside
    // this test the struct hides the fixture's function of the same name.
    struct Step {
        bool charging;
        float speed;
        const char* expected;
    } steps[] = {
        {false, 0, "Idle"},   {true, 0, "Charge"}, {false, 0, "Idle"},    {false, 0.5f, "Idle"},
        {false, 0.6f, "Run"}, {true, 0.6f, "Run"}, {false, 0.4f, "Idle"},
    };
    for (const Step& step : steps) {
        animator->SetBool(chargingHash, step.charging);
        animator->SetFloat(speedHash, step.speed);
        animator->Update(0.05f);
        EXPECT_TRUE(In(step.expected)) << "charging " << step.charging << " speed " << step.speed;
    }
    // Unlike a trigger, a bool or float keeps its value after a transition has used it.
    EXPECT_TRUE(animator->GetBool(chargingHash) == false);
    EXPECT_FLOAT_EQ(animator->GetFloat(speedHash), 0.4f);
}

// A transition on conditions is tried again whenever the state changes, not only when a
// parameter does: conditions that already held wait for the state that leaves on them.
TEST_F(AnimatorTest, ConditionsThatAlreadyHoldAreTakenFromTheNextState) {
    // Both parameters hold while the animator is in Idle, so the order of trying decides: Hit
    // wins, and the bool has to wait.
    animator->SetTrigger(hitHash);
    animator->SetBool(chargingHash, true);
    animator->Update(0);
    EXPECT_TRUE(In("Hit")) << "transitions from any state are tried first";
    animator->Update(0.2f);
    animator->SetBool(chargingHash, true); // the value it holds
    animator->Update(0.1f);
    EXPECT_TRUE(In("Hit"));
    // Hit has now run for 0.45 s in all and ends. The update of zero length after it gives Idle's
    // own transition a turn without adding time.
    animator->Update(0.15f);
    animator->Update(0);
    EXPECT_TRUE(In("Charge")) << "back in Idle, the bool set long ago leads on";

    animator->Play(Animator::StringToHash("Idle"));
    animator->Update(0);
    EXPECT_TRUE(In("Charge")) << "a state entered by Play tries its transitions too";
    animator->SetBool(chargingHash, false);
    animator->SetFloat(speedHash, 0.6f);
    // Two updates leave room for the way through Idle: one to leave Charge, one to enter Run.
    animator->Update(0.05f);
    animator->Update(0.05f);
    EXPECT_TRUE(In("Run"));
    animator->Rebind();
    animator->Update(0.05f);
    // Had the speed of 0.6 survived the rebind, this update would have led to Run again.
    EXPECT_TRUE(In("Idle")) << "rebinding restores the default parameters";
}

TEST_F(AnimatorTest, LoopingEventsArriveOncePerCycleWithTheirParameters) {
    animator->SetBool(chargingHash, true);
    animator->Update(0);
    ASSERT_TRUE(In("Charge"));
    // Drops whatever the start in Idle delivered. The eight steps below make 1 s, or 2 s of clip
    // time, with the event due at 0.375 s and 0.875 s. A step of 0.125 is exact in binary, so no
    // rounding can move an event across a step.
    journal.lines.clear();
    // Charge plays at speed 2: its event at 0.75 s of clip time comes every 0.5 s.
    for (int i = 0; i < 8; ++i)
        animator->Update(0.125f);
    EXPECT_THAT(journal.lines, ElementsAre("Shoot 0 3 bolt", "Shoot 0 3 bolt"));
    // One long step over several cycles still delivers each.
    journal.lines.clear();
    // Clip time goes from 2 s to 4 s in one update and passes the event at 2.75 s and 3.75 s.
    animator->Update(1.0f);
    EXPECT_EQ(journal.lines.size(), 2u);
}

TEST_F(AnimatorTest, GameTimeStopsAtTimeScaleZeroButRealTimeGoesOn) {
    Step(0.1);
    float before = animator->GetCurrentStateInfo().normalizedTime;
    Time::SetTimeScale(0);
    Steps(3, 0.1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, before);
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Steps(3, 0.1);
    // Only the three frames since the switch count; the time that went by while the game stood
    // still is not made up. The Idle clip lasts one second, so normalized time reads as seconds.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, before + 0.3f, 1e-4f);
    animator->SetSpeed(2);
    Step(0.1);
    // At speed 2 the frame of 0.1 s adds 0.2, which brings the sum to 0.5.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, before + 0.5f, 1e-4f);
    // The time scale is set through a static call and not on the fixture's engine, so the test
    // puts it back itself.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, UnknownParametersAreWarnedAboutAndIgnored) {
    LogCapture log;
    animator->SetTrigger(Animator::StringToHash("No Such Trigger"));
    // A parameter of the wrong type is treated like an unknown one. It must not fire the trigger
    // either, which the check for Idle below confirms.
    animator->SetBool(hitHash, true); // a trigger, not a bool
    EXPECT_FALSE(animator->GetBool(Animator::StringToHash("Nope")));
    animator->Play(Animator::StringToHash("No Such State"));
    animator->Update(0.1f);
    EXPECT_TRUE(In("Idle"));
    // One warning each for the trigger, the bool set and the bool read. A state that does not
    // exist is the one error.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Counts its turns in the animation step into a shared list.
class TurnTaker : public FrameAnimated {
public:
    int id = 0;
    // Owned by the test and shared by all twelve things, so the order of the ids in it is the
    // order of the calls.
    std::vector<int>* turns = nullptr;
    void Animate() override { turns->push_back(id); }
};

// Things that leave the animation step leave holes that are closed only now and then: the walk
// still calls the live ones once a frame each, in the order they joined, and never one that left.
using AnimateStepTest = EngineTest;

TEST_F(AnimateStepTest, AnimatedThingsKeepTheirOrderWhileTheListHasHoles) {
    Start();
    RenderSystem& system = engine->System<RenderSystem>();
    std::vector<int> turns;
    // Made at full size and never grown, because the system refers to the elements in place and a
    // reallocation would move them.
    std::vector<TurnTaker> things(12);
    // The ids expected in the next frame, in joining order. Every join and leave changes this list
    // along with the system's.
    std::vector<int> live;
    for (int i = 0; i < 12; ++i) {
        things[static_cast<size_t>(i)].id = i;
        things[static_cast<size_t>(i)].turns = &turns;
        system.AddAnimated(things[static_cast<size_t>(i)]);
        live.push_back(i);
    }
    auto leave = [&](int id) {
        system.RemoveAnimated(things[static_cast<size_t>(id)]);
        std::erase(live, id);
    };
    // A thing that comes back goes to the end and does not return to its old place.
    auto join = [&](int id) {
        system.AddAnimated(things[static_cast<size_t>(id)]);
        live.push_back(id);
    };
    // Calls the animation step directly. Comparing whole lists catches a missed turn, a double one
    // and a wrong order alike.
    auto expectFrame = [&](const char* when) {
        turns.clear();
        system.OnAnimate();
        EXPECT_EQ(turns, live) << when;
    };
    leave(3);
    expectFrame("one hole");
    leave(5);
    join(3);
    expectFrame("a thing back after its hole stayed");
    // The list had 13 places with 2 holes, from 3 and 5. Three more make 5 of 13, above a quarter,
    // and 0 1 2 4 6 9 10 3 stay live.
    leave(7);
    leave(8);
    leave(11);
    expectFrame("holes past a quarter are closed");
    join(5);
    leave(0);
    join(8);
    expectFrame("after closing");
    expectFrame("a frame later");
    // Walks a copy because leave erases from live. All have to go before the test ends, since the
    // things are destroyed here while the engine still runs.
    for (int id : std::vector<int>(live))
        leave(id);
}

// Keys hold beyond the ends and are linear between; two keys at one time make a step.
TEST(AnimationClipTest, CurvesPickTheirSegmentAtEveryBoundary) {
    AnimationClip::Curve curve;
    // At 0.3 the curve is halfway from 3 to -1 and gives 1. At 0.4 the later of the two keys
    // counts, so the value jumps to 5 and then rises to 5.5 at 0.45.
    curve.keys = {{0.1f, 1}, {0.2f, 3}, {0.4f, -1}, {0.4f, 5}, {0.5f, 6}};
    struct Case {
        float time, value;
    } cases[] = {
        {-1, 1}, {0.1f, 1}, {0.15f, 2}, {0.2f, 3}, {0.3f, 1}, {0.4f, 5}, {0.45f, 5.5f}, {0.5f, 6}, {9, 6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << "at " << c.time;
    // Every comparison with such a time is false, so the search for a segment must still end at a
    // valid key.
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 6) << "a time that is no number holds the last key";
    AnimationClip::Curve single;
    // There is no segment to interpolate in, so the one key holds at all times.
    single.keys = {{0.3f, 7}};
    for (float time : {0.0f, 0.3f, 2.0f})
        EXPECT_EQ(single.Evaluate(time), 7);
}

// Looping clips wrap their time with Wrap: bit for bit what fmod gives, over short and long runs.
TEST(AnimationClipTest, WrapIsExactlyTheRemainder) {
    AnimationClip clip;
    for (float length : {0.2f, 0.3f, 0.7f, 1.0f / 3.0f, 0.0001f, 2.5f}) {
        clip.length = length;
        // The edges: the exact length, which wraps to 0, the value just below it, times too large
        // for a 32-bit integer, and infinity, for which fmod gives no number.
        std::vector<float> times = {0, length, std::nextafter(length, 0.0f), 1e6f, 3e9f,
                                    std::numeric_limits<float>::infinity()};
        for (int k = 1; k < 5000; k += 7) {
            // The product is rounded to a float and may land on either side of the true multiple.
            // Its neighbours are tried too, as a quotient off by one would show there.
            float multiple = static_cast<float>(k) * length;
            times.insert(times.end(), {multiple, std::nextafter(multiple, 0.0f), std::nextafter(multiple, 1e30f)});
        }
        float t = 0;
        // Adds up frame times as a running clip does, rounding errors included, to about 167 s.
        for (int frame = 0; frame < 20000; ++frame) {
            t += 1.0f / 120.0f;
            times.push_back(t);
        }
        for (float time : times) {
            float wrapped = clip.Wrap(time), expected = std::fmod(time, length);
            // Comparing bits also tells 0 from -0, which == would accept. Results that are no
            // number count as equal whatever their bits.
            EXPECT_TRUE(std::bit_cast<uint32_t>(wrapped) == std::bit_cast<uint32_t>(expected) ||
                        (std::isnan(wrapped) && std::isnan(expected)))
                << time << " over " << length << ": " << wrapped << " against " << expected;
        }
    }
}

TEST(AnimatorControllerTest, BrokenRecordsNameTheFileAndKey) {
    // With the sheet loaded, the sprite case fails for its unknown name and not for an empty
    // library.
    ASSERT_TRUE(SpriteLibrary::LoadDefaultSheet());
    // Each key is the path to the faulty value as the log has to show it, with list indices from
    // 0. A transition with neither exit time nor conditions is refused as a whole, so its path
    // ends at the transition.
    struct Case {
        const char* text;
        const char* key;
    } cases[] = {
        {R"({"states": []})", "'states'"},
        {R"({"states": [{"name": "A", "clip": {"length": 0}}]})", "'states[0].clip.length'"},
        {R"({"states": [{"name": "A", "clip": {"frames": [{"sprite": "nope"}]}}]})",
         "'states[0].clip.frames[0].sprite'"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "size", "keys": [{}]}]}}]})",
         "'states[0].clip.curves[0].property'"},
        {R"({"parameters": [{"name": "P", "type": "Int"}], "states": [{"name": "A"}]})",
         "'parameters[0].type'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "'transitions[0].to'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A", "exitTime": 1}]})",
         "'transitions[0].from'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "Q", "mode": "If"}]}]})",
         "'transitions[0].conditions[0].parameter'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "'transitions[0]'"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "'defaultState'"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that an error from an earlier record cannot satisfy a
        // later one.
        LogCapture log;
        EXPECT_EQ(AnimatorController::FromText(c.text, "broken.json"), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json")) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.key)) << c.text;
    }
    LogCapture log;
    EXPECT_EQ(AnimatorController::Load("/nonexistent/animator.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/animator.json"));
}

} // namespace
} // namespace Quellhorn::Testing
