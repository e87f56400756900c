/*
 * Runs an engine frame by frame and checks when objects, components, templates and transforms
 * react. Recorder components append a line to a journal from every callback, and the tests compare
 * those lines with the expected order. Start brings up a scene, each Step runs one frame, and code
 * between two steps acts as something that happens outside the frame's passes. Many tests clear
 * the journal just before the step they care about, so that only its callbacks are compared.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;
using Quellhorn::Testing::Journal;

namespace {

// Points at the log of the running test. Recorder callbacks and the builder lambdas use it without
// a null check, so they may only run between SetUp and the end of the base TearDown.
Journal* journal = nullptr;

// Writes every callback as "<callback> <tag>".
class Recorder : public Component {
public:
    explicit Recorder(std::string name) : tag(std::move(name)) {}
    void OnCreate() override { journal->Add("create " + tag); }
    void OnEnable() override { journal->Add("enable " + tag); }
    void OnStart() override { journal->Add("start " + tag); }
    void OnUpdate() override { journal->Add("update " + tag); }
    void OnLateUpdate() override { journal->Add("late " + tag); }
    void OnDisable() override { journal->Add("disable " + tag); }
    void OnDestroy() override { journal->Add("destroy " + tag); }
    void OnFocusChanged(bool focus) override { journal->Add(std::string(focus ? "focus " : "blur ") + tag); }
    void OnQuit() override { journal->Add("quit " + tag); }
    std::string tag;
};

class EarlyRecorder : public Recorder {
public:
    // Lower values go first. Recorder itself declares no order and lands between this -100 and the
    // 50 of LateRecorder.
    static constexpr int ExecutionOrder = -100;
    using Recorder::Recorder;
};

class LateRecorder : public Recorder {
public:
    static constexpr int ExecutionOrder = 50;
    using Recorder::Recorder;
};

// Overrides nothing: must never be walked per frame.
class Idle : public Component {};

// Overrides only the update, so it belongs on the update list, and it counts its calls without
// touching the journal.
class Counter : public Component {
public:
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

// Has no tie to Component, so a search for it or a Ref to it must work through an object that is
// both, as Implementer is.
struct Interface {
    virtual ~Interface() = default;
    virtual int Value() const = 0;
};
class Implementer : public Component, public Interface {
public:
    int Value() const override { return 7; }
};

class LifecycleTest : public EngineTest {
protected:
    // The base comes first in both methods. In TearDown this means that a callback fired while the
    // base cleans up still finds the journal, which is cleared only afterwards.
    void SetUp() override {
        EngineTest::SetUp();
        journal = &log;
    }
    void TearDown() override {
        EngineTest::TearDown();
        journal = nullptr;
    }
    Journal log;
};

} // namespace

TEST_F(LifecycleTest, SceneCreationPassFollowsExecutionOrderThenCreationOrder) {
    // The creation order here differs from the execution order on purpose: the earliest component
    // is made third and sits on a child, so neither depth nor position in the scene can explain
    // the expected result.
    SceneManager::Register("Ordered", [](Scene& scene) {
        scene.CreateObject("late").AddComponent<LateRecorder>("late");
        scene.CreateObject("plain-a").AddComponent<Recorder>("a");
        GameObject& parent = scene.CreateObject("parent");
        GameObject::Create("child", parent.transform()).AddComponent<EarlyRecorder>("save");
        scene.CreateObject("plain-b").AddComponent<Recorder>("b");
        EXPECT_TRUE(journal->lines.empty()) << "no callback runs while the scene is being built";
    });
    Start("Ordered");
    // "save" has order -100, "a" and "b" share the default and keep the order they were made in,
    // and "late" has 50.
    EXPECT_EQ(log.With("create"),
              (std::vector<std::string>{"create save", "create a", "create b", "create late"}));
    SceneManager::ClearBuild();
}

TEST_F(LifecycleTest, StartPrecedesFirstUpdateAndPassesRunInFrameOrder) {
    Start();
    GameObject& object = GameObject::Create("thing");
    object.AddComponent<Recorder>("r");
    // Outside a builder, creation and enabling run inside AddComponent itself. Only the start
    // waits for the next frame.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create r", "enable r"}));
    log.lines.clear();
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start r", "update r", "late r"}));
    log.lines.clear();
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"update r", "late r"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    public:
        void OnUpdate() override {
            // The flag limits this to one component; without it every frame would add another and
            // the second step would show more than one newcomer.
            if (!spawned)
                gameObject().AddComponent<Recorder>("late-comer");
            spawned = true;
        }
        bool spawned = false;
    };
    Start();
    GameObject& object = GameObject::Create("spawner");
    object.AddComponent<Spawner>();
    Step();
    // The newcomer is created and enabled in the middle of the update pass, but it has not
    // started, so this frame's late pass skips it as well.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create late-comer", "enable late-comer"}))
        << "neither update nor after-frame may run before the start";
    log.lines.clear();
    Step();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"start late-comer", "update late-comer", "late late-comer"}));
}

TEST_F(LifecycleTest, IdleComponentsStayOffTheUpdateList) {
    Start();
    for (int i = 0; i < 50; ++i)
        GameObject::Create().AddComponent<Idle>();
    Counter& counter = GameObject::Create().AddComponent<Counter>();
    Step();
    // Only the Counter is listed. The 50 Idle components override no per-frame callback and cost
    // nothing in the pass.
    EXPECT_EQ(engine->updatingCount(), 1u);
    EXPECT_EQ(counter.updates, 1);
}

TEST_F(LifecycleTest, DeactivationAndReactivation) {
    Start();
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent.transform());
    child.AddComponent<Recorder>("c");
    // Gets the start out of the way, so that a second start after reactivation would stand out
    // below.
    Step();
    log.lines.clear();
    parent.SetActive(false);
    // The child's own switch stays on; it is inactive only because its parent is. That is why
    // switching the parent back on is enough to revive it.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"disable c"})) << "an inactive object gets no callbacks";
    log.lines.clear();
    parent.SetActive(true);
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enable c", "update c", "late c"}))
        << "creation and start run once only";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButIsCreated) {
    Start();
    GameObject& object = GameObject::Create();
    object.SetActive(false);
    Recorder& recorder = object.AddComponent<Recorder>("r");
    // Two switches are off now, the object's and the component's. Creation waits for the object
    // alone, while enabling and starting need both.
    recorder.SetEnabled(false);
    EXPECT_TRUE(log.lines.empty()) << "an inactive object's components are not created";
    object.SetActive(true);
    Step();
    // Activation creates the component, but there is no enable and no start, because the component
    // itself is still off.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create r"}));
    recorder.SetEnabled(true);
    Step();
    EXPECT_EQ(log.With("start"), (std::vector<std::string>{"start r"}));
}

TEST_F(LifecycleTest, UpdateListKeepsOrderThroughRemovalsReturnsAndArrivals) {
    // The list leaves holes where components left and sweeps them only now and then: whatever
    // mix of leaving, coming back and arriving, each frame updates the live ones once, in order.
    Start();
    // Index, tag and creation order are the same number, so a wrong position in the list can be
    // read straight from the tags.
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 20; ++i)
        recorders.push_back(&GameObject::Create().AddComponent<Recorder>(std::to_string(i)));
    // Runs one frame and returns the tags that were updated, in order. "update " is seven
    // characters long, so substr(7) leaves just the tag.
    auto updatedThisFrame = [&] {
        log.lines.clear();
        Step();
        std::vector<std::string> tags;
        for (const std::string& line : log.With("update "))
            tags.push_back(line.substr(7));
        return tags;
    };
    // The tags 0 to count - 1 in order, without the skipped ones: expected({9}, 20) is 0 to 8,
    // then 10 to 19.
    auto expected = [](std::initializer_list<int> skipped, int count) {
        std::vector<std::string> tags;
        for (int i = 0; i < count; ++i)
            if (std::find(skipped.begin(), skipped.end(), i) == skipped.end())
                tags.push_back(std::to_string(i));
        return tags;
    };
    updatedThisFrame();
    recorders[5]->SetEnabled(false); // one hole: kept
    EXPECT_EQ(updatedThisFrame(), expected({5}, 20));
    // Components leave by two routes, by being disabled themselves and by their object being
    // deactivated. Number 5 has to return between 4 and 6, not at the end of the list.
    recorders[5]->SetEnabled(true);
    recorders[9]->gameObject().SetActive(false);
    EXPECT_EQ(updatedThisFrame(), expected({9}, 20)) << "back behind the hole it left";
    for (int i : {1, 2, 3, 4})
        recorders[i]->SetEnabled(false); // enough holes to be swept
    EXPECT_EQ(updatedThisFrame(), expected({1, 2, 3, 4, 9}, 20));
    // Mixes all three changes before one frame: 12 leaves, 20 arrives, and 1 to 4 and 9 come back.
    // That makes 21 recorders with only 12 missing.
    recorders[12]->SetEnabled(false);
    recorders.push_back(&GameObject::Create().AddComponent<Recorder>("20"));
    for (int i : {1, 2, 3, 4})
        recorders[i]->SetEnabled(true);
    recorders[9]->gameObject().SetActive(true);
    updatedThisFrame(); // the newcomer starts
    EXPECT_EQ(updatedThisFrame(), expected({12}, 21));
}

TEST_F(LifecycleTest, ARestingComponentSkipsOnlyThePassItLeftUntilItAsksBack) {
    // Asks out of the update before it is even started, and back in from another's update.
    class Waker : public Component {
    public:
        // Repeats the request in every frame while a sleeper is set, so the test clears the
        // pointer again once the effect has been seen.
        void OnUpdate() override {
            if (sleeper)
                sleeper->SetWantsUpdate(true);
        }
        Component* sleeper = nullptr;
    };
    Start();
    Waker& waker = GameObject::Create().AddComponent<Waker>();
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 4; ++i)
        recorders.push_back(&GameObject::Create().AddComponent<Recorder>(std::to_string(i)));
    // Asked before the first frame, so the component starts without ever having been in the update
    // pass. The late pass is a separate wish and still includes it.
    recorders[3]->SetWantsUpdate(false);
    auto frame = [&] {
        log.lines.clear();
        Step();
        return log.lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(log.lines, (Lines{"create 0", "enable 0", "create 1", "enable 1", "create 2", "enable 2",
                                "create 3", "enable 3"}));
    frame();
    EXPECT_EQ(log.With("update"), (Lines{"update 0", "update 1", "update 2"}));
    EXPECT_EQ(log.With("late"), (Lines{"late 0", "late 1", "late 2", "late 3"}));

    recorders[1]->SetWantsUpdate(false);
    recorders[1]->SetWantsLateUpdate(false);
    // Going inactive and back normally returns a component to its passes; here it must not undo
    // the two requests above.
    recorders[1]->gameObject().SetActive(false);
    recorders[1]->gameObject().SetActive(true);
    EXPECT_EQ(frame(), (Lines{"update 0", "update 2", "late 0", "late 2", "late 3"}))
        << "the wish outlasts a deactivation";
    recorders[1]->SetWantsLateUpdate(true);
    recorders[1]->SetWantsUpdate(true);
    frame();
    EXPECT_EQ(log.With("update"), (Lines{"update 0", "update 1", "update 2"})) << "back in its place";
    EXPECT_EQ(log.With("late"), (Lines{"late 0", "late 1", "late 2", "late 3"}));

    // The waker was made first, so it runs before the place of number 3 in the same pass. Number 3
    // must still wait for the next frame.
    waker.sleeper = recorders[3];
    frame();
    EXPECT_EQ(log.With("update"), (Lines{"update 0", "update 1", "update 2"}))
        << "asked back during the pass: from the next one";
    waker.sleeper = nullptr;
    frame();
    EXPECT_EQ(log.With("update"), (Lines{"update 0", "update 1", "update 2", "update 3"}));
    // The waker and the four recorders.
    EXPECT_EQ(engine->updatingCount(), 5u);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    class Killer : public Component {
    public:
        void OnUpdate() override {
            if (victim) {
                Destroy(*victim);
                Destroy(*victim); // twice is harmless
                // Read inside the same update, right after both requests, to show that the
                // reference still holds.
                stillThere = static_cast<bool>(victim);
            }
        }
        // Becomes empty once the object is gone, so a later update skips the block instead of
        // using a dead object.
        Ref<GameObject> victim;
        bool stillThere = false;
    };
    Start();
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>("v");
    // Destroying the parent takes this child with it, although nobody asks for the child by name.
    GameObject::Create("victim-child", victim.transform()).AddComponent<Recorder>("vc");
    Ref<GameObject> ref(&victim);
    Ref<Recorder> componentRef(victim.GetComponent<Recorder>());
    Killer& killer = GameObject::Create("killer").AddComponent<Killer>();
    killer.victim = ref;
    log.lines.clear();
    Step();
    EXPECT_TRUE(killer.stillThere) << "destroy takes effect at the end of the frame";
    EXPECT_EQ(log.With("late"), (std::vector<std::string>{"late v", "late vc"}))
        << "the victim lives out the frame";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    // The parent's component goes before the child's. Both references above emptied in the same
    // step, the one to the object and the one to its component.
    EXPECT_EQ(log.With("destroy"), (std::vector<std::string>{"destroy v", "destroy vc"}));
    EXPECT_EQ(log.With("disable").size(), 2u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
    Start();
    GameObject& object = GameObject::Create();
    Recorder& recorder = object.AddComponent<Recorder>("r");
    object.AddComponent<Idle>();
    // The overload for a component removes just that one; the object and its Idle neighbour must
    // outlive the step.
    Destroy(recorder);
    Step();
    EXPECT_TRUE(Ref<GameObject>(&object));
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(object.GetComponent<Idle>(), nullptr);
}

TEST_F(LifecycleTest, TemplatesRunCreationInsideInstantiate) {
    Template::Register("Probe", [](GameObject& root) {
        root.AddComponent<LateRecorder>("root");
        GameObject::Create("inner", root.transform()).AddComponent<EarlyRecorder>("inner");
        EXPECT_TRUE(journal->lines.empty()) << "no callback runs while the template is being built";
    });
    Start();
    // No Step follows, so all four lines expected below have to be written before Instantiate
    // returns.
    GameObject* made = Instantiate(Template::Named("Probe"), Vector3{3, 4, 0}, Quaternion::AroundZ(90));
    ASSERT_NE(made, nullptr);
    // Execution order decides here as it does in a scene: "inner" has -100 and goes before the
    // "root" that contains it. Each component is created and enabled before the next one is
    // touched.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"create inner", "enable inner", "create root", "enable root"}));
    EXPECT_EQ(made->transform().position(), (Vector3{3, 4, 0}));
    EXPECT_NEAR(made->transform().eulerZ(), 90.0f, 1e-4);
    LogCapture capture;
    // An unknown name gives an empty template rather than a failure. Instantiating it returns null
    // and logs an error that contains the name.
    EXPECT_TRUE(Template::Named("Missing").empty());
    EXPECT_EQ(Instantiate(Template::Named("Missing")), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Missing"));
}

TEST_F(LifecycleTest, ABuilderThatRegistersTemplatesWhileItRunsFinishesWithWhatItCaptured) {
    // The registry moves as it grows, and the running builder replaces itself: what the build
    // captured must outlive both.
    std::string childName(40, 'c');
    // The name has 40 characters, more than common string implementations keep inside the object,
    // so the captured copy owns heap memory. It is used only after the 64 registrations and the
    // replacement, when a builder run in place would already be gone.
    Template::Register("Self Replacing", [childName](GameObject& root) {
        for (int i = 0; i < 64; ++i)
            Template::Register("Registered While Building " + std::to_string(i), [](GameObject&) {});
        Template::Register("Self Replacing", [](GameObject&) {});
        GameObject::Create(childName, root.transform());
    });
    Start();
    GameObject* made = InstantiateLocal(Template::Named("Self Replacing"), nullptr);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->transform().childCount(), 1);
    EXPECT_EQ(made->transform().GetChild(0)->gameObject().name(), childName);
    // The first build finished with the old builder and got its child; from now on the name leads
    // to the empty replacement.
    EXPECT_EQ(InstantiateLocal(Template::Named("Self Replacing"), nullptr)->transform().childCount(), 0);
}

TEST_F(LifecycleTest, FindsMatchBaseClassesInterfacesAndOptionallyInactive) {
    Start();
    GameObject& parent = GameObject::Create("parent");
    GameObject& hidden = GameObject::Create("hidden", parent.transform());
    hidden.AddComponent<Implementer>();
    hidden.SetActive(false);
    // Searches skip inactive objects unless the argument asks for them. Transform::Find needs no
    // such flag and returns the hidden child below.
    EXPECT_EQ(FindObjectOfType<Interface>(), nullptr);
    ASSERT_NE(FindObjectOfType<Interface>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Interface>(true)->Value(), 7);
    EXPECT_NE(parent.GetComponentInChildren<Component>(true), nullptr);
    EXPECT_EQ(parent.transform().Find("hidden"), &hidden.transform());
    EXPECT_EQ(parent.transform().Find("nothing"), nullptr);
    // Held through the interface type, the reference must still notice that the component died,
    // here because its object's parent was destroyed.
    Ref<Interface> byInterface(hidden.GetComponent<Interface>());
    EXPECT_TRUE(byInterface);
    Destroy(parent);
    Step();
    EXPECT_FALSE(byInterface);
}

TEST_F(LifecycleTest, QuitRunsFocusLossThenQuitThenDestruction) {
    Start();
    GameObject::Create().AddComponent<Recorder>("r");
    Step();
    log.lines.clear();
    // Everything happens inside this call, without another Step: the destruction is not put off to
    // the end of a frame.
    engine->Shutdown();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"blur r", "quit r", "disable r", "destroy r"}));
}

TEST_F(LifecycleTest, TransformCachesWorldValuesThroughParents) {
    Start();
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerZ(90);
    parent.transform().SetLocalScale({2, 2, 1});
    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and
    // moved by the parent to (10, 2, 0). Reading it here also fills the cache that the next move
    // has to invalidate.
    Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    parent.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().y, 2, 1e-5) << "a parent move reaches its cached children";
    Vector3 back = child.transform().InverseTransformPoint(child.transform().position());
    EXPECT_NEAR(back.x, 0, 1e-5);
    // With true, the world placement is kept, so the parent's scale of 2 ends up in the child's
    // own local scale.
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().y, 2, 1e-5);
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-5);

    // Writing the value held changes nothing; writing another reaches the children, even when
    // only the sign of a zero differs.
    Transform& other = GameObject::Create("other", parent.transform()).transform();
    other.SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(other.position().y, 2, 1e-5);
    parent.transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(other.position().y, 2, 1e-5);
    parent.transform().SetLocalScale({3, 3, 1});
    EXPECT_NEAR(other.position().y, 3, 1e-5);
    // -0.0 equals 0.0 in a comparison, so a check for "same value" based on == would drop this
    // write.
    other.SetLocalPosition({1, -0.0f, 0});
    EXPECT_TRUE(std::signbit(other.localPosition().y));

    // A move skips children that are all still waiting to be recomputed; it must still reach a
    // grandchild whichever levels were read since, an unread sibling of a read child, and a
    // child that joined since.
    Transform& leaf = GameObject::Create("leaf", other).transform();
    Transform& sibling = GameObject::Create("sibling", parent.transform()).transform();
    leaf.SetLocalPosition({1, 0, 0});
    // With scale 1, each of the two nested offsets of 1 turns to point along y, which puts the
    // leaf at y = 2.
    parent.transform().SetLocalScale({1, 1, 1});
    EXPECT_NEAR(leaf.position().y, 2, 1e-5);
    parent.transform().SetPosition({5, 0, 0});
    // Reads only the middle level. It is now up to date while the leaf below still waits, and the
    // next move must reach both.
    EXPECT_NEAR(other.position().x, 5, 1e-5);
    parent.transform().SetPosition({6, 0, 0});
    EXPECT_NEAR(leaf.position().x, 6, 1e-5);
    EXPECT_NEAR(leaf.position().y, 2, 1e-5);
    EXPECT_NEAR(sibling.position().x, 6, 1e-5);
    parent.transform().SetPosition({6.5f, 0, 0});
    Transform& late = GameObject::Create("late").transform();
    // With false, the local values are kept, so the object jumps to its new parent's place at 6.5.
    // It joins while the parent's other children still wait to be recomputed.
    late.SetParent(&parent.transform(), false);
    EXPECT_NEAR(late.position().x, 6.5f, 1e-5);
    parent.transform().SetPosition({7, 0, 0});
    EXPECT_NEAR(late.position().x, 7, 1e-5);
    EXPECT_NEAR(sibling.position().x, 7, 1e-5);
    // The leaf was last read when the parent stood at 6. The subtree has to be detached with the
    // current 7, and the parent's next move must no longer touch it.
    other.SetParent(nullptr, true);
    parent.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(leaf.position().x, 7, 1e-5) << "a subtree moved out keeps its place";
}

TEST_F(LifecycleTest, StartupHooksRunForEveryEngine) {
    // The hooks are static and stay registered after this test, and the lambdas capture nothing,
    // so the counters are static too. Later engines may raise them, which is why the checks below
    // compare differences and not totals.
    static int processStarts = 0, beforeFirst = 0, afterFirst = 0;
    static StartupHook a{StartupPhase::ProcessStart, [] { ++processStarts; }};
    static StartupHook b{StartupPhase::BeforeFirstScene, [] { ++beforeFirst; }};
    static StartupHook c{StartupPhase::AfterFirstScene, [] { ++afterFirst; }};
    int before = processStarts;
    // The old engine goes first; assigning directly would build the new one while the old still
    // exists. The fixture's engine was made before the hooks were registered, so a new one is
    // needed to see ProcessStart run.
    engine.reset();
    engine = std::make_unique<Engine>(MakeHeadlessBackend());
    EXPECT_EQ(processStarts, before + 1);
    int firstBefore = beforeFirst, firstAfter = afterFirst;
    Start();
    EXPECT_EQ(beforeFirst, firstBefore + 1);
    EXPECT_EQ(afterFirst, firstAfter + 1);
}
