/*
 * Checks the drop manager's frame cycle: a job tests the active drops against the hero's magnet
 * circle, the chosen ones leave the active list and fly in, and their arrival pays experience or
 * gold. Drops and pulls asked for while the job runs wait until it is done. The tests step frames
 * in the run fixture's stage, reading ActiveCount for what lies on the ground and activeSelf for
 * what has not yet arrived. Further tests cover the cooldown of each kind and the checks on the
 * drop database.
 */
#include "core/pool/PoolComponent.h"
#include "core/save/NameHash.h"
#include "run/drops/CoinDropBehavior.h"
#include "run/drops/DropBehavior.h"
#include "tests/run/drops/RunFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core;
using Drop::DropType;

namespace {

// Runs `action` in its frame update, after the drop manager has scheduled its job.
class AfterDropScheduling : public Engine::Component {
public:
    // Has to be later than the drop manager's order, or the action would run before the job is
    // scheduled. The tests that use it depend on the job still running at this point.
    static constexpr int ExecutionOrder = 10;
    std::function<void()> action;
    void OnUpdate() override {
        // The exchange empties the member before the call, so the action runs in one frame only
        // and later updates do nothing.
        if (action)
            std::exchange(action, {})();
    }
};

// The audio counts sounds by the hash of their name, so the text has to match the name exactly.
const int32_t GEM_SOUND = Save::NameHash("Gem Pick Up");

class DropManagerTest : public Testing::RunFixture {
protected:
    // Steps frames of `delta` until `condition` holds, at most `limit`; false when it never does.
    bool StepUntil(const std::function<bool()>& condition, int limit = 200, double delta = 0.02) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last step. The defaults allow 200 * 0.02 = 4 seconds.
        for (int i = 0; i < limit && !condition(); ++i)
            Step(delta);
        return condition();
    }
    // Measured from the hero's centre and not from its transform position, because the magnet
    // circle lies around the centre.
    Engine::Vector3 Offset(float dx, float dy) const { return Center() + Engine::Vector3{dx, dy, 0}; }
};

TEST_F(DropManagerTest, TheRunControllerMakesAPoolNamedAfterEveryKind) {
    ASSERT_EQ(StageController::DropManager(), drops);
    ASSERT_EQ(StageController::ExperienceManager(), experience);
    for (const auto& [type, name] :
         std::vector<std::pair<DropType, const char*>>{{DropType::SmallGem, "Drop_SmallGem"},
                                                       {DropType::LargeGem, "Drop_LargeGem"},
                                                       {DropType::Magnet, "Drop_Magnet"},
                                                       {DropType::Coin, "Drop_Coin"},
                                                       {DropType::Chest, "Drop_Chest"}}) {
        auto* pool = drops->GetPool(type);
        ASSERT_NE(pool, nullptr) << name;
        EXPECT_TRUE(pool->CompareHash(Save::NameHash(name))) << name;
        // The pools are filled up front, so the full number of entities is there before anything
        // has been dropped.
        EXPECT_EQ(pool->Entities().size(), size_t(DropManager::PoolSize)) << name;
    }
    EXPECT_EQ(drops->Drop(static_cast<DropType>(7), {}), nullptr) << "a kind without data has no pool";
}

TEST_F(DropManagerTest, AGemExactlyOnTheMagnetCircleIsCollectedAndOneJustOutsideStays) {
    // The radius is compared squared and the circle itself counts: 0.75 * 0.75 = 0.5625 is taken,
    // while 0.76 * 0.76 = 0.5776 is not. Another radius would make both positions meaningless, so
    // it is asserted first.
    ASSERT_FLOAT_EQ(hero->MagnetRadiusSqr(), 0.5625f) << "the test places gems at 0.75 units";
    Drop::DropBehavior* onCircle = drops->Drop(DropType::SmallGem, Offset(0.75f, 0));
    Drop::DropBehavior* outside = drops->Drop(DropType::SmallGem, Offset(0, -0.76f));
    ASSERT_NE(onCircle, nullptr);
    Step();
    // A chosen gem leaves the active list at once, but its object stays active until it arrives.
    // The points and the sound come only with the arrival.
    EXPECT_EQ(drops->ActiveCount(), 1) << "the gem on the circle left the ground";

    ASSERT_TRUE(StepUntil([&] { return !onCircle->gameObject().activeSelf(); }));
    EXPECT_FLOAT_EQ(experience->XP(), 1) << "a small gem gives 1 point";
    EXPECT_EQ(audio->Count(GEM_SOUND), 1);
    EXPECT_TRUE(outside->gameObject().activeSelf());
    EXPECT_EQ(drops->ActiveCount(), 1);
}

TEST_F(DropManagerTest, GemsSelectedInOneFrameArriveTwoMillisecondsApartInSwapOrder) {
    std::vector<Drop::DropBehavior*> gems;
    for (float dx : {0.1f, 0.2f, 0.3f})
        gems.push_back(drops->Drop(DropType::SmallGem, Offset(dx, 0)));
    std::vector<std::pair<int, double>> arrivals;
    for (int frame = 0; frame < 1000 && arrivals.size() < 3; ++frame) {
        // Frames of half a millisecond put about four of them between two arrivals, fine enough to
        // measure a gap of 2 ms. The 0.0006 allowed below is a little more than one frame.
        Step(0.0005);
        // Notes the first frame in which each gem is found inactive. The search through the
        // arrivals keeps a gem from being noted again in later frames.
        for (int i = 0; i < 3; ++i)
            if (!gems[i]->gameObject().activeSelf() &&
                std::none_of(arrivals.begin(), arrivals.end(), [i](auto& a) { return a.first == i; }))
                arrivals.push_back({i, Engine::Time::timeAsDouble()});
    }
    ASSERT_EQ(arrivals.size(), 3u);
    // The walk takes the first, moves the last into its place and takes that next.
    EXPECT_EQ(arrivals[0].first, 0);
    EXPECT_EQ(arrivals[1].first, 2);
    EXPECT_EQ(arrivals[2].first, 1);
    EXPECT_NEAR(arrivals[1].second - arrivals[0].second, 0.002, 0.0006);
    EXPECT_NEAR(arrivals[2].second - arrivals[1].second, 0.002, 0.0006);
    EXPECT_FLOAT_EQ(experience->XP(), 3);
}

TEST_F(DropManagerTest, ADropMadeWhileTheJobRunsJoinsAtTheEndOfTheFrameAndIsTestedFromTheNext) {
    // At (5, 5) this gem is far outside the circle and stays on the ground throughout. It is the 1
    // in the counts below: 1 while the late gem waits, 2 once it has joined, and 1 again when it
    // is taken.
    drops->Drop(DropType::SmallGem, Offset(5, 5));
    Drop::DropBehavior* late = nullptr;
    int activeWhileRunning = -1;
    auto& hook = Engine::GameObject::Create("Hook").AddComponent<AfterDropScheduling>();
    hook.action = [&] {
        ASSERT_TRUE(drops->IsJobRunning());
        late = drops->Drop(DropType::SmallGem, Center());
        // Read inside the hook, because by the end of the step the waiting gem has already joined
        // the list.
        activeWhileRunning = drops->ActiveCount();
    };
    Step();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(activeWhileRunning, 1) << "it waited beside the list";
    EXPECT_EQ(drops->WaitingCount(), 0);
    EXPECT_EQ(drops->ActiveCount(), 2) << "joined, but not tested in the frame it was made";
    Step();
    EXPECT_EQ(drops->ActiveCount(), 1) << "tested and taken the next frame";
}

TEST_F(DropManagerTest, TheMagnetPullsOnlyMagnetAffectedDropsFromAnywhere) {
    Drop::DropBehavior* farGem = drops->Drop(DropType::MediumGem, Offset(40, 0));
    Drop::DropBehavior* farCoin = drops->Drop(DropType::Coin, Offset(-40, 12));
    Drop::DropBehavior* farFood = drops->Drop(DropType::Food, Offset(0, 30));
    ASSERT_FALSE(database.GetGemData(DropType::Food)->affectedByMagnet);
    // The magnet is itself a drop: lying at the hero's centre, it is collected by the ordinary
    // circle test, and that starts the pull.
    drops->Drop(DropType::Magnet, Center());
    ASSERT_TRUE(StepUntil([&] { return !farGem->gameObject().activeSelf(); }, 100));
    EXPECT_FALSE(farCoin->gameObject().activeSelf());
    EXPECT_TRUE(farFood->gameObject().activeSelf()) << "food is not pulled";
    EXPECT_EQ(drops->ActiveCount(), 1);
    // The medium gem's 5 points are just what level 0 needs, so they are used up by the level and
    // the experience reads 0 again.
    EXPECT_FLOAT_EQ(experience->XP(), 0) << "5 points raised level 0 of 5";
    EXPECT_EQ(experience->Level(), 1);

    drops->PickUpAllDrop();
    Steps(5);
    EXPECT_TRUE(farFood->gameObject().activeSelf()) << "a second pull leaves it too";

    // Walking up to it collects it as usual.
    const Engine::Vector3 heroToCenter = Center() - hero->transform().position();
    // Places the hero so that its centre, and not its transform position, lands on the food, which
    // puts the food well inside the circle.
    hero->transform().SetPosition(farFood->transform().position() - heroToCenter);
    EXPECT_TRUE(StepUntil([&] { return !farFood->gameObject().activeSelf(); }, 100));
    EXPECT_EQ(drops->ActiveCount(), 0);
}

TEST_F(DropManagerTest, APullAskedForWhileTheJobRunsWaitsForIt) {
    Drop::DropBehavior* farGem = drops->Drop(DropType::SmallGem, Offset(30, 0));
    auto& hook = Engine::GameObject::Create("Hook").AddComponent<AfterDropScheduling>();
    hook.action = [&] {
        // Taking drops out of the list now would change it while the job is reading it, so the
        // call is only remembered and carried out later in the same frame.
        drops->PickUpAllDrop();
        EXPECT_EQ(drops->ActiveCount(), 1) << "nothing changes under the job";
    };
    Step();
    // The gem is 30 units away, so only the delayed pull can have taken it off the ground.
    EXPECT_EQ(drops->ActiveCount(), 0);
    EXPECT_TRUE(StepUntil([&] { return !farGem->gameObject().activeSelf(); }));
}

TEST_F(DropManagerTest, NothingIsPickedUpWhileTheHeroIsDyingAndTheDropsStay) {
    Drop::DropBehavior* flying = drops->Drop(DropType::SmallGem, Offset(0.5f, 0));
    // This frame puts the first gem in flight before the hero falls. The test needs one gem in the
    // air and one on the ground at the moment of dying.
    Step();
    ASSERT_EQ(drops->ActiveCount(), 0) << "in flight";
    hero->TakeDamage(1e6f);
    ASSERT_TRUE(hero->IsDying());
    Drop::DropBehavior* lying = drops->Drop(DropType::SmallGem, Offset(0.2f, 0));
    // Past the defeat, which stops time; the revive restarts it.
    Steps(30);
    EXPECT_TRUE(flying->gameObject().activeSelf()) << "arrived, but lay down again";
    EXPECT_TRUE(lying->gameObject().activeSelf());
    // The gem that arrived is back in the active list, so it can be chosen again after the revive.
    // If it had only stayed visible, it could never be collected.
    EXPECT_EQ(drops->ActiveCount(), 2);
    EXPECT_FLOAT_EQ(experience->XP(), 0);
    EXPECT_EQ(audio->Count(GEM_SOUND), 0);

    StageController::ResurrectPlayer();
    ASSERT_FALSE(hero->IsDying());

    EXPECT_TRUE(
        StepUntil([&] { return !flying->gameObject().activeSelf() && !lying->gameObject().activeSelf(); }));
    // One point from each gem: the interrupted flight neither lost its point nor paid it twice.
    EXPECT_FLOAT_EQ(experience->XP(), 2);
}

class DropCooldownTest : public DropManagerTest {
protected:
    // Works on the kinds by reference as the fixture sets up the run. Only the coin gets a
    // cooldown of 2 seconds, so the small gem can show that kinds don't share one.
    void ConfigureDrops(Drop::DropDatabase& kinds) override {
        for (Drop::DropData& data : kinds.gems)
            if (data.dropType == DropType::Coin)
                data.dropCooldown = 2;
    }
};

TEST_F(DropCooldownTest, AKindMayDropAgainOnlyOnceItsCooldownHasPassed) {
    // Game frames last at most a third of a second; quarter-second steps between 4 s and 8 s of
    // game time add up exactly.
    Steps(16, 0.25);
    EXPECT_TRUE(drops->CheckDropCooldown(DropType::Coin)) << "long after the start";
    drops->Drop(DropType::Coin, Offset(20, 0));
    // Six quarter seconds make 1.5, still under 2. The two steps that follow bring it to exactly
    // 2, which already counts as passed.
    Steps(6, 0.25);
    EXPECT_FALSE(drops->CheckDropCooldown(DropType::Coin)) << "1.5 s after";
    EXPECT_TRUE(drops->CheckDropCooldown(DropType::SmallGem)) << "each kind keeps its own";
    Steps(2, 0.25);
    EXPECT_TRUE(drops->CheckDropCooldown(DropType::Coin)) << "2 s after";
    // A kind without data is refused and not treated as having no cooldown.
    EXPECT_FALSE(drops->CheckDropCooldown(static_cast<DropType>(7)));
}

TEST_F(DropManagerTest, CoinsCarryTheirFractionsOfGoldFromCoinToCoin) {
    // Each coin is worth 1 * 1.5 gold, but only whole gold is paid. The first pays 1 and leaves
    // 0.5, the second makes 0.5 + 1.5 = 2 and leaves nothing, and so on. The rest must be kept
    // outside the single coin for this to work.
    hero->RecalculateGoldMultiplier(1.5f);
    ASSERT_FLOAT_EQ(hero->GoldMultiplier(), 1.5f);
    auto gold = currencies->GetCurrency("gold", true);
    ASSERT_NE(gold, nullptr);
    std::vector<int> deposits;
    for (int i = 0; i < 4; ++i) {
        auto* coin = static_cast<Drop::CoinDropBehavior*>(drops->Drop(DropType::Coin, Offset(20, 0)));
        const int before = gold->Amount();
        // Called directly to skip the flight. The coins lie 20 units away, so the circle can't
        // collect them as well.
        coin->OnPickedUp();
        deposits.push_back(gold->Amount() - before);
        EXPECT_FALSE(coin->gameObject().activeSelf());
    }
    EXPECT_EQ(deposits, (std::vector<int>{1, 2, 1, 2}));

    auto* stray = static_cast<Drop::CoinDropBehavior*>(drops->Drop(DropType::Coin, Offset(20, 0)));
    stray->currencyId = "no such currency";
    // After four coins no fraction is left, so with the multiplier at 1 this coin pays exactly 3,
    // on top of 1 + 2 + 1 + 2 = 6.
    hero->RecalculateGoldMultiplier(1);
    stray->amount = 3;
    stray->OnPickedUp();
    EXPECT_EQ(gold->Amount(), 9) << "an unknown currency pays into the default one";
}

TEST(DropDatabaseTest, BrokenKindsAreLeftOutWithTheirFileAndKey) {
    Engine::LogCapture log;
    Drop::DropDatabase database;
    database.templates.resize(2);
    database.templates[0].name = "Gem";
    database.templates[1].name = "Odd";
    database.templates[1].kind = static_cast<DropType>(5);
    // The first kind is sound and the other three have one fault each: a negative cooldown, a
    // template that doesn't exist and an unknown type.
    database.gems.push_back({DropType::SmallGem, "Gem", true, 0});
    database.gems.push_back({DropType::Coin, "Gem", true, -1});
    database.gems.push_back({DropType::Food, "Missing", true, 0});
    database.gems.push_back({static_cast<DropType>(55), "Gem", true, 0});
    database.Validate("drops.json");
    // A bad cooldown is repaired and the kind kept, while a missing template or an unknown type
    // removes it, so the small gem and the coin remain.
    ASSERT_EQ(database.GemsCount(), 2);
    EXPECT_EQ(database.GetGemData(0)->dropType, DropType::SmallGem);
    EXPECT_EQ(database.GetGemData(DropType::Coin)->dropCooldown, 0) << "a negative cooldown reads as 0";
    EXPECT_EQ(database.GetGemData(2), nullptr);
    EXPECT_EQ(database.GetGemData(DropType::Food), nullptr);
    EXPECT_EQ(database.templates.size(), 1u);
    // The keys use the positions from before the removals: gems[3] is named although only two
    // kinds are left.
    for (const char* key : {"drops.json: templates[1].kind", "drops.json: gems[1].dropCooldown",
                            "drops.json: gems[2].dropTemplate", "drops.json: gems[3].dropType"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, key)) << key;
}

TEST(DropDatabaseTest, TheShippedDatabaseHasEveryKindOnce) {
    Drop::DropDatabase database = Drop::DropDatabase::Load();
    for (DropType type : {DropType::SmallGem, DropType::MediumGem, DropType::BigGem, DropType::LargeGem,
                          DropType::Magnet, DropType::Bomb, DropType::Food, DropType::Coin, DropType::Chest})
        EXPECT_NE(database.GetGemData(type), nullptr) << Drop::DropTypeName(type);
    // Nine different kinds were found above, so a count of nine also rules out repeats and extra
    // entries.
    EXPECT_EQ(database.GemsCount(), 9);
}

} // namespace
