/*
 * Checks pools that hand out copies of a template, from the pool alone up to a manager that finds
 * pools by name. A copy counts as free while its own active flag is off, so the tests give copies
 * back by switching them off and then look at which copy comes out next and how long the pool's
 * list has become. The fixture registers the two templates anew before each test. Destruction
 * takes effect only when a frame is stepped, so tests that destroy something call Step before
 * looking at the result.
 */
#include "core/pool/PoolComponent.h"
#include "core/pool/PoolObject.h"
#include "core/pool/PoolsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

using Quellhorn::Core::Save::NameHash;
using namespace Quellhorn::Core::Pool;
using namespace Quellhorn::Engine;
using Quellhorn::Testing::EngineTest;

namespace {

// The pooled component; `serial` tells copies apart.
class Pooled : public Component {
public:
    // Set from the fixture's counter as the template builds a copy, so the first copy made in a
    // test has serial 1.
    int serial = 0;
};

// No template adds this one, so asking for it exercises the missing-component path.
class Unused : public Component {};

// A started engine with two templates: one whose copies carry `Pooled`, one bare.
class PoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        // The counter is static and outlives each fixture object; without this reset the serials
        // would depend on which tests ran before.
        made = 0;
        Template::Register("Pooled Thing",
                           [](GameObject& root) { root.AddComponent<Pooled>().serial = ++made; });
        Template::Register("Bare Thing", [](GameObject&) {});
        thing = Template::Named("Pooled Thing");
        bare = Template::Named("Bare Thing");
    }

    // Reads each entry's own active flag in list order. An entry whose object is gone reads as
    // false, the same as a free one, so check the list's size as well where entries may have been
    // destroyed.
    template <class T> static std::vector<bool> ActiveFlags(const Pool<T>& pool) {
        std::vector<bool> flags;
        for (const Ref<T>& entry : pool.Entities())
            flags.push_back(entry && ObjectOf(*entry).activeSelf());
        return flags;
    }
    // The two overloads let ActiveFlags serve pools of whole objects and pools of components
    // alike.
    static GameObject& ObjectOf(GameObject& object) { return object; }
    static GameObject& ObjectOf(Component& component) { return component.gameObject(); }

    // Static so that the template's builder, which captures nothing, can reach it.
    static inline int made = 0;
    Template thing;
    Template bare;
};

TEST_F(PoolTest, StartsWithInactiveCopiesAndGrowsWhenAllAreOut) {
    struct Case {
        int startingSize;
        size_t made;
    };
    // A negative starting size acts like zero: {-2, 0} must give an empty pool that can still
    // grow.
    for (Case c : {Case{3, 3}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.startingSize);
        PoolComponent<Pooled> pool("Things", thing, c.startingSize);
        EXPECT_EQ(pool.Entities().size(), c.made);
        EXPECT_EQ(ActiveFlags(pool), std::vector<bool>(c.made, false));

        std::vector<Pooled*> handed;
        // Asks for one copy more than the pool holds. With 3 at the start, the first three calls
        // use those up and the fourth has to make a new one, which gives 4 entries.
        for (size_t i = 0; i <= c.made; ++i)
            handed.push_back(pool.GetEntity());
        ASSERT_EQ(pool.Entities().size(), c.made + 1);
        for (size_t i = 0; i < handed.size(); ++i) {
            // New copies join at the end of the list, so the order of handing out equals the list
            // order here.
            EXPECT_EQ(handed[i], pool.Entities()[i].Get()) << i;
            EXPECT_TRUE(handed[i]->gameObject().activeSelf()) << i;
        }
    }
}

TEST_F(PoolTest, FirstFreeObjectInListOrderIsHandedOutFirst) {
    PoolObject pool("Things", thing, 4);
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(pool.GetEntity());
    // Copy 3 comes back before copy 1, yet copy 1 must go out first: the position in the list
    // decides, not the time of return.
    out[3]->SetActive(false);    // given back by its holder
    pool.DisableEntity(*out[1]); // given back through the pool
    EXPECT_EQ(pool.GetEntity(), out[1]);
    EXPECT_EQ(pool.GetEntity(), out[3]);
    EXPECT_EQ(pool.Entities().size(), 4u);
    // All four are out again, so this call grows the pool; with no growth step set it adds a
    // single copy.
    EXPECT_NE(pool.GetEntity(), nullptr);
    EXPECT_EQ(pool.Entities().size(), 5u);
}

TEST_F(PoolTest, EntriesDestroyedFromOutsideAreDroppedInOrder) {
    PoolComponent<Pooled> pool("Things", thing, 5);
    std::vector<Pooled*> before;
    for (const Ref<Pooled>& entry : pool.Entities())
        before.push_back(entry.Get());
    // Copy 1 counts as in use just by being switched on, without having been handed out by the
    // pool.
    before[1]->gameObject().SetActive(true); // in use
    Destroy(before[0]->gameObject());
    Destroy(before[2]->gameObject());
    Destroy(before[3]->gameObject());
    Step();

    // The walk drops 0, keeps 1 (in use), drops 2 and 3, and hands out 4.
    EXPECT_EQ(pool.GetEntity(), before[4]);
    // 5 entries less the 3 dropped leaves 2. The pointers to the destroyed copies dangle from here
    // on, so only 1 and 4 may still be used.
    ASSERT_EQ(pool.Entities().size(), 2u);
    EXPECT_EQ(pool.Entities()[0].Get(), before[1]);
    EXPECT_EQ(pool.Entities()[1].Get(), before[4]);

    // Giving everything back drops gone entries too.
    Destroy(before[1]->gameObject());
    Step();
    // Entry 1 is gone and entry 4 is out: the call must skip the first without touching it and
    // switch off the second.
    pool.DisableAllEntities();
    ASSERT_EQ(pool.Entities().size(), 1u);
    EXPECT_FALSE(before[4]->gameObject().activeSelf());
}

// The pool hears of returns through its copies rather than walking its list, so the returns it
// can't hear of directly must still be found: under an inactive parent, by the holder
// re-activating a free copy, and by destruction of a copy in use.
TEST_F(PoolTest, FindsEveryReturnHoweverTheCopyWasGivenBack) {
    GameObject& holder = GameObject::Create("Holder");
    PoolComponent<Pooled> pool("Under", thing, 4, &holder.transform());
    std::vector<Pooled*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(pool.GetEntity());

    // Given back while the parent is inactive: no callback reaches the copy.
    holder.SetActive(false);
    // All four copies are out at this point, so copy 2 is the only one the next call can find; if
    // this return were missed, the pool would grow instead.
    out[2]->gameObject().SetActive(false);
    holder.SetActive(true);
    EXPECT_EQ(pool.GetEntity(), out[2]);

    // A free copy its holder switched on again is in use, not free.
    out[1]->gameObject().SetActive(false);
    out[1]->gameObject().SetActive(true);
    out[3]->gameObject().SetActive(false);
    // Copy 1 stands earlier in the list than copy 3, so a pool that still believed it free would
    // hand out copy 1 here.
    EXPECT_EQ(pool.GetEntity(), out[3]);

    // Handed out while the parent is inactive, then given back there.
    out[3]->gameObject().SetActive(false);
    holder.SetActive(false);
    // The copy's own flag is switched on, but under an inactive parent it does not become active
    // in the scene. The pool still has to treat it as in use, and as free again after the next
    // line.
    Pooled* parked = pool.GetEntity();
    EXPECT_EQ(parked, out[3]);
    parked->gameObject().SetActive(false);
    EXPECT_EQ(pool.GetEntity(), out[3]);
    holder.SetActive(true);

    // A copy destroyed in use leaves the list at the next hand-out that passes it.
    out[0]->gameObject().SetActive(false);
    Destroy(out[1]->gameObject());
    Step();
    EXPECT_EQ(pool.GetEntity(), out[0]);
    // Copy 0 was free at the front, so the search stopped there and never reached the gone entry
    // at index 1; the list still has 4 entries.
    EXPECT_EQ(pool.Entities().size(), 4u);
    out[2]->gameObject().SetActive(false);
    EXPECT_EQ(pool.GetEntity(), out[2]);
    // To reach copy 2 the search passes index 1 and drops the gone entry, so copy 2 moves up from
    // index 2 to index 1.
    ASSERT_EQ(pool.Entities().size(), 3u);
    EXPECT_EQ(pool.Entities()[1].Get(), out[2]);
}

TEST_F(PoolTest, GrowsByItsGrowthStepWhenAllAreOut) {
    PoolObject pool("Things", thing, 1);
    // The pool holds one copy. The second request finds none free and makes three, 1 + 3 = 4; the
    // first of the new ones is handed out and the other two stay free.
    pool.SetGrowth(3);
    GameObject* first = pool.GetEntity();
    GameObject* grown = pool.GetEntity();
    ASSERT_EQ(pool.Entities().size(), 4u);
    EXPECT_EQ(pool.Entities()[0].Get(), first);
    EXPECT_EQ(pool.Entities()[1].Get(), grown);
    EXPECT_EQ(ActiveFlags(pool), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(pool.GetEntity(), pool.Entities()[2].Get());
}

// A pool with a step grows by an eighth of what it holds once that is more than the step.
TEST_F(PoolTest, ALargePoolGrowsByAnEighthOfItsSize) {
    PoolObject pool("Things", thing, 40);
    pool.SetGrowth(3);
    for (int i = 0; i < 41; ++i)
        pool.GetEntity();
    // An eighth of 40 is 5, which is more than the step of 3, so the 41st request brings the pool
    // to 40 + 5 = 45.
    EXPECT_EQ(pool.Entities().size(), 45u);
}

// The prepare step meets each copy, those made before it was set included, once, already free;
// a copy handed out again is not prepared again.
TEST_F(PoolTest, PreparesEachCopyItMakesOnce) {
    PoolComponent<Pooled> pool(thing, 1);
    // Sends copy 1 out and back before a prepare step exists, so the test covers a copy that has
    // already been used.
    pool.GetEntity()->gameObject().SetActive(false);
    std::vector<int> prepared;
    pool.SetPrepare([&](Pooled& copy) {
        EXPECT_FALSE(copy.gameObject().activeSelf());
        prepared.push_back(copy.serial);
    });
    pool.SetGrowth(2);
    Pooled* first = pool.GetEntity();
    pool.GetEntity();
    first->gameObject().SetActive(false);
    EXPECT_EQ(pool.GetEntity(), first);
    // Copy 1 is the early one; 2 and 3 come from the single growth by two, so copy 3 is prepared
    // although nobody asked for it. Handing copy 1 out again adds no fourth entry.
    EXPECT_EQ(prepared, (std::vector<int>{1, 2, 3}));
}

TEST_F(PoolTest, CopiesOutliveTheirPoolAndPoolsOutliveTheirCopies) {
    std::vector<Ref<GameObject>> copies;
    {
        PoolObject pool("Things", thing, 2);
        // One copy in use and one still free, so that both kinds are left behind when the pool
        // goes out of scope.
        copies.push_back(pool.GetEntity());
        copies.push_back(pool.Entities()[1].Get());
    }
    // Switching the copies either way, and destroying one, must not reach for the pool that is
    // gone.
    copies[0]->SetActive(false);
    copies[1]->SetActive(true);
    Destroy(*copies[0]);
    Step();
    EXPECT_FALSE(copies[0]);

    PoolObject pool("Things", thing, 2);
    Destroy(*pool.Entities()[0]);
    Step();
    // One of the two entries is already gone, so Destroy has to cope with an empty reference; the
    // pool must remain usable and make a new copy afterwards.
    pool.Destroy();
    Step();
    EXPECT_TRUE(pool.Entities().empty());
    EXPECT_NE(pool.GetEntity(), nullptr);
}

TEST_F(PoolTest, DestroyDestroysEveryObjectAndEmptiesThePool) {
    PoolObject pool("Things", thing, 3);
    // The pool empties its own list at once, so the references are copied beforehand to see the
    // objects themselves go.
    std::vector<Ref<GameObject>> objects(pool.Entities().begin(), pool.Entities().end());
    pool.GetEntity();
    pool.Destroy();
    EXPECT_TRUE(pool.Entities().empty());
    Step();
    for (const Ref<GameObject>& object : objects)
        EXPECT_FALSE(object);
}

TEST_F(PoolTest, CopiesGoUnderTheParentOrAcrossSceneLoads) {
    GameObject& holder = GameObject::Create("Holder");
    PoolComponent<Pooled> under("Under", thing, 2, &holder.transform());
    for (const Ref<Pooled>& entry : under.Entities())
        EXPECT_EQ(entry->transform().parent(), &holder.transform());

    PoolComponent<Pooled> kept("Kept", thing, 1, nullptr, true);
    EXPECT_TRUE(kept.Entities()[0]->gameObject().scene().isPersistent());
    // A given parent wins over the keep flag: the copy stays in its parent's scene instead of
    // becoming persistent.
    PoolComponent<Pooled> keptUnder("Kept Under", thing, 1, &holder.transform(), true);
    EXPECT_FALSE(keptUnder.Entities()[0]->gameObject().scene().isPersistent());
}

TEST_F(PoolTest, PoolStopsGrowingOnceItsParentIsGone) {
    GameObject& holder = GameObject::Create("Holder");
    PoolComponent<Pooled> pool("Under", thing, 1, &holder.transform());
    pool.GetEntity();
    // Destroying the holder takes its children along, so the pool's single entry is gone too and
    // the next request would have to make a copy.
    Destroy(holder);
    Step();
    LogCapture log;
    EXPECT_EQ(pool.GetEntity(), nullptr);
    EXPECT_TRUE(pool.Entities().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parent"));
}

TEST_F(PoolTest, TemplateWithoutThePooledComponentHandsOutNothing) {
    LogCapture log;
    PoolComponent<Pooled> pool("Bare", bare, 2);
    EXPECT_TRUE(pool.Entities().empty());
    EXPECT_EQ(pool.GetEntity(), nullptr);
    // Each failed attempt logs one error: two for the starting copies and one for the request, 3
    // in all.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    // A default Template names nothing to copy; the pool accepts it and gives none.
    PoolObject empty("Nothing", Template(), 1);
    EXPECT_EQ(empty.GetEntity(), nullptr);
}

TEST_F(PoolTest, SecondConstructorTakesTheTemplateName) {
    PoolObject named(thing, 0);
    PoolComponent<Pooled> alsoNamed(thing, 0);
    EXPECT_TRUE(named.CompareHash(NameHash("Pooled Thing")));
    EXPECT_TRUE(alsoNamed.CompareHash(NameHash("Pooled Thing")));
    EXPECT_FALSE(named.CompareHash(NameHash("Things")));
}

class PoolsManagerTest : public PoolTest {};

TEST_F(PoolsManagerTest, HandsOutPreloadedPoolsByNameOrHash) {
    GameObject& holder = GameObject::Create("Pools");
    auto& manager = holder.AddComponent<PoolsManager>(std::vector<PoolData>{
        {"Warning Circle", thing, 2},
        {"Drop_SmallGem", bare, 1},
        {"Warning Circle", thing, 4}, // same name: replaces the first
    });

    ASSERT_NE(manager.GetPool("Warning Circle"), nullptr);
    EXPECT_EQ(manager.GetPool("Warning Circle")->Entities().size(), 4u);
    // The hash of a name must lead to the same pool object as the name itself.
    EXPECT_EQ(manager.GetPool(NameHash("Drop_SmallGem")), manager.GetPool("Drop_SmallGem"));
    EXPECT_EQ(manager.GetPool("Unknown"), nullptr);
    EXPECT_EQ(manager.GetEntity("Unknown"), nullptr);
    EXPECT_EQ(manager.GetEntity<Pooled>(NameHash("Unknown")), nullptr);

    GameObject* gem = manager.GetEntity("Drop_SmallGem");
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->activeSelf());
    Pooled* circle = manager.GetEntity<Pooled>("Warning Circle");
    ASSERT_NE(circle, nullptr);
    // The typed form returns the component found on the very copy that was handed out.
    EXPECT_EQ(circle->gameObject().GetComponent<Pooled>(), circle);
    EXPECT_TRUE(circle->gameObject().activeSelf());
}

TEST_F(PoolsManagerTest, MissingComponentGivesNoneAndReturnsTheCopy) {
    GameObject& holder = GameObject::Create("Pools");
    auto& manager = holder.AddComponent<PoolsManager>(std::vector<PoolData>{{"Things", thing, 1}});
    LogCapture log;
    EXPECT_EQ(manager.GetEntity<Unused>("Things"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lacks"));
    // The copy was taken out before the component was found missing, so it must go back, or each
    // failed request would use one up.
    EXPECT_FALSE(manager.GetPool("Things")->Entities()[0]->activeSelf());
}

TEST_F(PoolsManagerTest, ReadsPoolDataFromRecords) {
    PoolData data;
    ASSERT_TRUE(
        Json::FromText(R"({"name":"Warning Circle","templateObject":"Pooled Thing","size":3})", data));
    EXPECT_EQ(data.name, "Warning Circle");
    EXPECT_EQ(data.templateObject.name(), "Pooled Thing");
    EXPECT_EQ(data.size, 3);
    // The template is stored by its name, so reading and writing again must give the same text.
    EXPECT_EQ(Json::ToText(data), R"({"name":"Warning Circle","templateObject":"Pooled Thing","size":3})");
}

} // namespace
