#include "enemies/elements/ComboResolver.h"
#include "enemies/elements/ElementDamageUtility.h"
#include "enemies/elements/EnemyElementStatus.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/enemies/enemy/EnemyTestFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::Enemy::EnemyBehavior;
using Gameplay::ComboResolver;
using Gameplay::ElementDamageUtility;
using Gameplay::ElementType;
using Gameplay::EnemyElementStatus;

// A spawner that answers the area queries from the enemies the test lists, by the same distance
// rule as the real one.
class ListedSpawner : public Core::Enemy::EnemiesSpawner {
public:
    std::vector<EnemyBehavior*> listed;

    std::vector<EnemyBehavior*> GetEnemiesInRadius(Vector2 point, float radius) override {
        std::vector<EnemyBehavior*> found;
        for (EnemyBehavior* enemy : listed)
            if ((Vector2(enemy->transform().position()) - point).SqrMagnitude() <= radius * radius)
                found.push_back(enemy);
        return found;
    }
};

// Enemies of 100 HP far from the hero, all listed by a spawner, so that area combos find them.
class ElementTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        spawner = &GameObject::Create("Spawner").AddComponent<ListedSpawner>();
    }

    EnemyBehavior& Listed(Vector2 at, float hp = 100, float speed = 0) {
        EnemyBehavior& enemy = MakeEnemy(at, hp, speed);
        spawner->listed.push_back(&enemy);
        return enemy;
    }
    static EnemyElementStatus* StatusOf(EnemyBehavior& enemy) {
        return enemy.gameObject().GetComponent<EnemyElementStatus>();
    }
    // Steps frames of `delta` until the next frame would be a multiple of 30.
    void StepToBeforeTick(double delta = 0.001) {
        while ((Time::frameCount() + 1) % EnemyElementStatus::BURN_TICK_FRAMES != 0)
            Step(delta);
    }

    ListedSpawner* spawner = nullptr;
};

// Any hit adds the status, but only an element with a positive duration is laid, and a hit that
// lays nothing sets off no combo even on an enemy that already burns.
TEST_F(ElementTest, OnlyAnElementWithADurationIsLaid) {
    struct Case {
        ElementType element;
        float duration;
    };
    const Case cases[] = {{ElementType::None, 2}, {ElementType::Chill, 0}, {ElementType::Shock, -1}};
    for (const Case& c : cases) {
        EnemyBehavior& enemy = Listed({10, 0});
        EnemyBehavior& near = Listed({11, 0});
        enemy.TakeDamage(1, ElementType::Burn, 5);
        const float before = enemy.HP;
        enemy.TakeDamage(10, c.element, c.duration);
        ASSERT_NE(StatusOf(enemy), nullptr);
        EXPECT_EQ(StatusOf(enemy)->ActiveElements(), ElementType::Burn) << static_cast<int>(c.element);
        EXPECT_NEAR(enemy.HP, before - 10 * 1.05f, 1e-4f);
        EXPECT_FLOAT_EQ(near.HP, 100) << "no burst";
    }
}

// Stacks stop at 3; every burn moves the one shared end to now + its own duration, even earlier
// than before; a later, shorter chill likewise cuts a longer one short.
TEST_F(ElementTest, StacksStopAtThreeAndEachApplicationSetsTheEnd) {
    EnemyBehavior& enemy = Listed({10, 0});
    for (int i = 0; i < 3; ++i)
        enemy.TakeDamage(0.1f, ElementType::Burn, 5);
    EnemyElementStatus& status = *StatusOf(enemy);
    EXPECT_EQ(status.BurnStacks(), 3);
    Step(0.1);
    enemy.TakeDamage(0.1f, ElementType::Burn, 1);
    EXPECT_EQ(status.BurnStacks(), EnemyElementStatus::MaxBurnStacks);
    EXPECT_FLOAT_EQ(status.GetExpiry(ElementType::Burn), Time::time() + 1);

    const float first = Time::time();
    status.ApplyElement(ElementType::Chill, 2);
    Step(0.1);
    status.ApplyElement(ElementType::Chill, 0.5f);
    EXPECT_NEAR(status.GetExpiry(ElementType::Chill) - first, 0.6f, 1e-4f);
}

// An element is held strictly before its end: in the frame that reaches the end it is gone and
// its entry removed, and the stacks return to 0 after that frame.
TEST_F(ElementTest, AnElementEndsExactlyAtItsExpiry) {
    EnemyBehavior& enemy = Listed({10, 0});
    enemy.TakeDamage(0.1f, ElementType::Burn, 0.5f);
    enemy.TakeDamage(0.1f, ElementType::Burn, 0.5f);
    EnemyElementStatus& status = *StatusOf(enemy);
    const float end = status.GetExpiry(ElementType::Burn);
    Step(end - Time::timeAsDouble() - 0.01);
    EXPECT_TRUE(status.HasElement(ElementType::Burn));
    Step(end - Time::timeAsDouble());
    ASSERT_EQ(Time::time(), end);
    EXPECT_FALSE(status.HasElement(ElementType::Burn));
    EXPECT_FLOAT_EQ(status.GetExpiry(ElementType::Burn), 0);
    EXPECT_EQ(status.BurnStacks(), 0);
    EXPECT_EQ(status.ActiveElements(), ElementType::None);
}

// Each stack raises damage taken by 5 %, chill by 15 % more and slows to 70 %.
TEST_F(ElementTest, MultipliersFollowStacksAndChill) {
    struct Case {
        int stacks;
        bool chilled;
        float taken;
        float speed;
    };
    const Case cases[] = {{0, false, 1, 1},
                          {1, false, 1.05f, 1},
                          {3, false, 1.15f, 1},
                          {0, true, 1.15f, 0.7f},
                          {3, true, 1.30f, 0.7f}};
    for (const Case& c : cases) {
        EnemyBehavior& enemy = Listed({10, 0});
        enemy.TakeDamage(0.01f);
        EnemyElementStatus& status = *StatusOf(enemy);
        for (int i = 0; i < c.stacks; ++i)
            status.ApplyElement(ElementType::Burn, 5);
        if (c.chilled)
            status.ApplyElement(ElementType::Chill, 5);
        EXPECT_NEAR(status.DamageTakenMultiplier(), c.taken, 1e-5f) << c.stacks << " " << c.chilled;
        EXPECT_FLOAT_EQ(status.SpeedMultiplier(), c.speed);
        const float before = enemy.HP;
        enemy.TakeDamage(10);
        EXPECT_NEAR(before - enemy.HP, 10 * c.taken, 1e-4f);
    }
}

// A chilled enemy walks at 70 % of its speed.
TEST_F(ElementTest, ChillSlowsTheWalk) {
    EnemyBehavior& enemy = Listed({3, 0}, 100, 1);
    ElementDamageUtility::DealDamage(&enemy, 1, ElementType::Chill, 5);
    Step(0.2);
    EXPECT_NEAR(enemy.transform().position().x, 3 - 0.2f * 0.7f, 1e-4f);
}

// Dealing damage passes over a missing or dead enemy.
TEST_F(ElementTest, DealDamagePassesOverMissingAndDeadEnemies) {
    ElementDamageUtility::DealDamage(nullptr, 5, ElementType::Burn, 1);
    EnemyBehavior& enemy = Listed({10, 0}, 1);
    enemy.Kill();
    ElementDamageUtility::DealDamage(&enemy, 5, ElementType::Burn, 1);
    EXPECT_EQ(StatusOf(enemy), nullptr);
}

// Chill on a burning enemy bursts once on every living enemy within 2.5 units, itself included,
// by 0.75 × the hit's raw damage; the hit itself then lands with the chill counted.
TEST_F(ElementTest, ChillOnABurningEnemyBurstsAround) {
    EnemyBehavior& source = Listed({10, 0});
    EnemyBehavior& edge = Listed({12.5f, 0});
    EnemyBehavior& outside = Listed({10, 2.6f});
    EnemyBehavior& dead = Listed({9, 0}, 1);
    dead.Kill();
    source.TakeDamage(1, ElementType::Burn, 5);
    const float before = source.HP;
    source.TakeDamage(10, ElementType::Chill, 5);
    EXPECT_NEAR(before - source.HP, 7.5f * 1.2f + 10 * 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(edge.HP, 100 - 7.5f);
    EXPECT_FLOAT_EQ(outside.HP, 100);
    EXPECT_LE(dead.HP, 0);

    // Renewing the burn on the burning, chilled enemy bursts again; renewing it alone does not.
    source.TakeDamage(1, ElementType::Burn, 5);
    EXPECT_FLOAT_EQ(edge.HP, 100 - 7.5f - 0.75f);
    EnemyBehavior& lone = Listed({30, 0});
    EnemyBehavior& loneNear = Listed({31, 0});
    lone.TakeDamage(1, ElementType::Burn, 5);
    lone.TakeDamage(1, ElementType::Burn, 5);
    EXPECT_FLOAT_EQ(loneNear.HP, 100);
}

// Shock on a burning, chilled enemy runs all three combos once each, in order: the burst (which
// marks the neighbour it hits), the freeze (which chills that neighbour and cuts the source's
// chill to 0.5 s) and the burn tick of 0.3 × the damage per stack.
TEST_F(ElementTest, ShockOnABurningChilledEnemyRunsAllThreeCombos) {
    EnemyBehavior& source = Listed({10, 0});
    EnemyBehavior& near = Listed({11, 0});
    source.TakeDamage(0.1f, ElementType::Burn, 5);
    StatusOf(source)->ApplyElement(ElementType::Chill, 5);
    const float before = source.HP;
    source.TakeDamage(10, ElementType::Shock, 5);

    const float taken = 1.2f;
    EXPECT_NEAR(before - source.HP, 7.5f * taken + 10 * 0.15f * 2 * taken + 10 * taken, 1e-4f);
    EXPECT_FLOAT_EQ(near.HP, 100 - 7.5f);
    ASSERT_NE(StatusOf(near), nullptr);
    EXPECT_FLOAT_EQ(StatusOf(near)->GetExpiry(ElementType::Chill), Time::time() + 0.5f);
    EXPECT_FLOAT_EQ(StatusOf(source)->GetExpiry(ElementType::Chill), Time::time() + 0.5f);
}

// The freeze chills only enemies that have been hit before, and deals no damage.
TEST_F(ElementTest, TheFreezePassesOverEnemiesNeverHit) {
    EnemyBehavior& source = Listed({10, 0});
    EnemyBehavior& hit = Listed({11, 0});
    EnemyBehavior& untouched = Listed({9, 0});
    source.TakeDamage(1);
    hit.TakeDamage(1);
    ComboResolver::TriggerStaticFreeze(&source);
    EXPECT_TRUE(StatusOf(hit)->HasElement(ElementType::Chill));
    EXPECT_TRUE(StatusOf(source)->HasElement(ElementType::Chill));
    EXPECT_EQ(StatusOf(untouched), nullptr);
    EXPECT_FLOAT_EQ(hit.HP, 99);
}

// A combo that kills the enemy ends the hit there: the hit itself is not taken.
TEST_F(ElementTest, AComboThatKillsEndsTheHit) {
    EnemyBehavior& source = Listed({10, 0}, 8);
    int changes = 0;
    source.TakeDamage(0.1f, ElementType::Burn, 5);
    source.onHealthChanged.Add([&](float, float) { ++changes; });
    source.TakeDamage(10, ElementType::Chill, 5);
    EXPECT_LE(source.HP, 0);
    EXPECT_EQ(changes, 1) << "only the burst";
}

// Two stacks tick 0.3 × the hero's damage on every 30th frame, raised by the 1.10 damage taken;
// the ticks go on while the game is paused, and without a hero the base is 1.
TEST_F(ElementTest, BurnTicksEveryThirtiethFrame) {
    EnemyBehavior& enemy = Listed({10, 0});
    enemy.TakeDamage(0.1f, ElementType::Burn, 100);
    enemy.TakeDamage(0.1f, ElementType::Burn, 100);
    const float tick = player->Damage() * 0.3f * 1.10f;
    StepToBeforeTick();
    float before = enemy.HP;
    Step(0.001);
    EXPECT_NEAR(before - enemy.HP, tick, 1e-4f);
    before = enemy.HP;
    Steps(29, 0.001);
    EXPECT_FLOAT_EQ(enemy.HP, before) << "no tick between";

    Time::SetTimeScale(0);
    before = enemy.HP;
    Step(0.001);
    EXPECT_NEAR(before - enemy.HP, tick, 1e-4f) << "paused";
    Time::SetTimeScale(1);

    Destroy(player->gameObject());
    StepToBeforeTick();
    before = enemy.HP;
    Step(0.001);
    EXPECT_NEAR(before - enemy.HP, 1 * 0.3f * 1.10f, 1e-4f) << "no hero";
}

// An enemy back from its pool starts its new life with no element and no stack.
TEST_F(ElementTest, APooledEnemyStartsClean) {
    EnemyBehavior& enemy = Listed({10, 0});
    enemy.TakeDamage(0.1f, ElementType::Burn, 1);
    enemy.TakeDamage(0.1f, ElementType::Chill, 10);
    enemy.gameObject().SetActive(false);
    Step(2);
    enemy.gameObject().SetActive(true);
    enemy.Play();
    EnemyElementStatus& status = *StatusOf(enemy);
    EXPECT_EQ(status.BurnStacks(), 0);
    EXPECT_EQ(status.ActiveElements(), ElementType::None);
    EXPECT_FLOAT_EQ(status.DamageTakenMultiplier(), 1);
    EXPECT_FLOAT_EQ(status.SpeedMultiplier(), 1);
    EXPECT_FLOAT_EQ(status.GetExpiry(ElementType::Chill), 0);
}

// A record that held nothing for a while, and one back from the pool, still drops the elements
// laid on it again at their end and ticks their burn.
TEST_F(ElementTest, AnIdleRecordDropsAndTicksWhatIsLaidAgain) {
    EnemyBehavior& enemy = Listed({10, 0});
    enemy.TakeDamage(0.1f, ElementType::None, 0);
    EnemyElementStatus& status = *StatusOf(enemy);
    for (int life = 0; life < 2; ++life) {
        Steps(3, 0.001);
        enemy.TakeDamage(0.1f, ElementType::Chill, 0.05f);
        enemy.TakeDamage(0.1f, ElementType::Burn, 100);
        EXPECT_GT(status.GetExpiry(ElementType::Chill), 0) << life;
        Steps(60, 0.001);
        EXPECT_FLOAT_EQ(status.GetExpiry(ElementType::Chill), 0) << life;
        StepToBeforeTick();
        const float before = enemy.HP;
        Step(0.001);
        EXPECT_NEAR(before - enemy.HP, player->Damage() * 0.15f * 1.05f, 1e-4f) << life;
        enemy.gameObject().SetActive(false);
        enemy.gameObject().SetActive(true);
        enemy.Play();
    }
}

// The enemy keeps a plain pointer to its record: a record destroyed on its own is let go, so the
// walk no longer reads it and the next hit lays a fresh one.
TEST_F(ElementTest, ADestroyedRecordIsLetGo) {
    EnemyBehavior& enemy = Listed({3, 0}, 100, 1);
    enemy.TakeDamage(1, ElementType::Chill, 5);
    Destroy(*StatusOf(enemy));
    Step(0.001);
    EXPECT_EQ(StatusOf(enemy), nullptr);
    const float before = enemy.transform().position().x;
    Step(0.2);
    EXPECT_NEAR(enemy.transform().position().x, before - 0.2f, 1e-4f);
    enemy.TakeDamage(1, ElementType::Chill, 5);
    ASSERT_NE(StatusOf(enemy), nullptr);
    EXPECT_TRUE(StatusOf(enemy)->HasElement(ElementType::Chill));
}

} // namespace
} // namespace Quellhorn::Testing
