#include "core/pool/PoolComponent.h"
#include "enemies/spawner/EnemyListener.h"
#include "enemies/waves/RushSpawn.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "run/drops/BombDropBehavior.h"
#include "run/drops/DropDatabase.h"
#include "run/drops/DropManager.h"
#include "tests/enemies/spawner/SpawnerTestFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::Enemy::EnemyBehavior;
using Core::Enemy::EnemyListener;
using Core::Enemy::EnemyType;
using Core::Enemy::WaveOverride;

// Counts the deaths and hides it hears.
class CountingListener : public EnemyListener {
public:
    int died = 0;
    int hidden = 0;

protected:
    void EnemyDied(EnemyBehavior&) override { ++died; }
    void EnemyHidden(EnemyBehavior&) override { ++hidden; }
};

Vector2 Flat(const EnemyBehavior& enemy) {
    return Vector2(enemy.transform().position());
}

class EnemiesSpawnerTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        Random::InitState(7);
        AddWaveTrack(EnemyType::Bat);
        director->SetAsset(timeline);
        spawner->Init(director);
    }

    // `count` enemies placed at `at`.
    std::vector<EnemyBehavior*> PlaceAt(Vector2 at, int count) {
        std::vector<EnemyBehavior*> placed;
        for (int i = 0; i < count; ++i)
            placed.push_back(spawner->Spawn(EnemyType::Bat, at, nullptr));
        return placed;
    }
    int Wave(int amount, bool circular, std::shared_ptr<const WaveOverride> changes = nullptr) {
        return spawner->Spawn(EnemyType::Bat, std::move(changes), circular, amount, nullptr);
    }
};

TEST_F(EnemiesSpawnerTest, TheCapStopsWavesEarlyAndPointSpawnsReturnNull) {
    spawner->enemiesCap = 5;
    EXPECT_EQ(Wave(3, false), 3);
    EXPECT_EQ(Wave(10, true), 2);
    EXPECT_EQ(spawner->AliveCount(), 5);
    EXPECT_EQ(spawner->Spawn(EnemyType::Bat, {1, 1}, nullptr), nullptr);
    EXPECT_EQ(spawner->SpawnRush(EnemyType::Bat, Core::Enemy::RushSpawn{}, nullptr, false, 4, nullptr), 0);
    // A death frees a place.
    spawner->EnemyAt(0)->Kill();
    EXPECT_EQ(spawner->AliveCount(), 4);
    EXPECT_NE(spawner->Spawn(EnemyType::Bat, {1, 1}, nullptr), nullptr);
}

TEST_F(EnemiesSpawnerTest, PointSpawnsPlaceAtThePointAndPlay) {
    EnemyBehavior* enemy = spawner->Spawn(EnemyType::Slime, {2, -3}, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->transform().position(), Vector3(2, -3, 0));
    EXPECT_FLOAT_EQ(enemy->HP, 10);
    EXPECT_EQ(enemy->Data, database->GetEnemyData(EnemyType::Slime));
    EXPECT_EQ(enemy->WaveOverride, nullptr);
    // Slime is on no wave track: its pool was made on demand.
    auto* pool = spawner->GetPool(EnemyType::Slime);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Entities().size(), size_t(Core::Enemy::EnemiesSpawner::ON_DEMAND_POOL_SIZE));
    // A kind the catalogue lacks places nobody.
    EXPECT_EQ(spawner->Spawn(EnemyType::Eye, {0, 0}, nullptr), nullptr);
    EXPECT_EQ(spawner->AliveCount(), 1);
}

TEST_F(EnemiesSpawnerTest, WaveEnemiesAppearOutsideTheViewOrOnARingAroundTheHero) {
    const float halfDiagonal = 5;
    Wave(50, true);
    for (EnemyBehavior* enemy : Alive()) {
        const float distance = Flat(*enemy).Magnitude();
        EXPECT_GE(distance, 1.05f * halfDiagonal - 1e-4f);
        EXPECT_LE(distance, 1.05f * halfDiagonal + 0.2f + 1e-4f);
    }
    spawner->KillEveryEnemy();
    Wave(50, false);
    for (EnemyBehavior* enemy : Alive()) {
        const Vector2 at = Flat(*enemy);
        const float beyond = std::max(std::abs(at.x) - HALF_WIDTH, std::abs(at.y) - HALF_HEIGHT);
        EXPECT_GE(beyond, 0.5f - 1e-4f) << at.x << ", " << at.y;
        EXPECT_LE(beyond, 0.7f + 1e-4f) << at.x << ", " << at.y;
    }
}

TEST_F(EnemiesSpawnerTest, ACrowdedWaveIsPushedOutByTheRootOfTheLiveCount) {
    PlaceAt({0, 50}, 400);
    Wave(150, true);
    ASSERT_EQ(spawner->AliveCount(), 550);
    // The first of the wave sees 400 alive: 2 more units; the last sees 549.
    const std::vector<EnemyBehavior*> alive = Alive();
    const float first = Flat(*alive[400]).Magnitude();
    EXPECT_GE(first, 2 + 1.05f * 5 - 1e-4f);
    EXPECT_LE(first, 2 + 1.05f * 5 + 0.2f + 1e-4f);
    const float last = Flat(*alive[549]).Magnitude();
    EXPECT_GE(last, std::sqrt(549.0f) * 0.1f + 1.05f * 5 - 1e-4f);
    // A wave of 100 gets no push.
    spawner->KillEveryEnemy();
    PlaceAt({0, 50}, 400);
    Wave(100, true);
    for (EnemyBehavior* enemy : Alive()) {
        if (enemy->transform().position().y != 50) {
            EXPECT_LE(Flat(*enemy).Magnitude(), 1.05f * 5 + 0.2f + 1e-4f);
        }
    }
}

TEST_F(EnemiesSpawnerTest, PlacesTheFieldRefusesAreWalkedInTowardTheHeroOrEndOnTheBorder) {
    struct Case {
        const char* name;
        std::function<bool(Vector2, bool)> allowed;
        std::function<bool(Vector2)> expected;
    };
    const std::vector<Case> cases = {
        // Only a ring between 3 and 4.5 units from the hero: every ring try fails, and the last
        // one walked in toward the hero lands inside it (about 3.7 or 4.2 units).
        {"ring", [](Vector2 p, bool) { return p.Magnitude() >= 3 && p.Magnitude() <= 4.5f; },
         [](Vector2 p) { return p.Magnitude() >= 3 && p.Magnitude() <= 4.5f; }},
        // Nothing may be stood on: the border's point.
        {"nothing", [](Vector2, bool) { return false; }, [](Vector2 p) { return p == Vector2(100, 100); }},
        // Placements test the arena's fence.
        {"fence", [](Vector2, bool withFence) { return withFence; },
         [](Vector2 p) { return p.Magnitude() > 5; }},
    };
    for (const Case& c : cases) {
        spawner->allowed = c.allowed;
        Wave(20, true);
        for (EnemyBehavior* enemy : Alive())
            EXPECT_TRUE(c.expected(Flat(*enemy)))
                << c.name << ": " << Flat(*enemy).x << ", " << Flat(*enemy).y;
        spawner->KillEveryEnemy();
    }
}

TEST_F(EnemiesSpawnerTest, RushersLineUpBehindTheViewAcrossTheirLane) {
    Core::Enemy::RushSpawn rush;
    rush.spawnData.angle = 0;
    rush.spawnData.width = 0;
    rush.spawnData.position = 0.25f;
    CountingListener listener;
    EXPECT_EQ(spawner->SpawnRush(EnemyType::Bat, rush, nullptr, true, 6, &listener), 6);
    // Running right from behind the left edge; the lane is a quarter of the bigger side (8) down.
    for (EnemyBehavior* enemy : Alive()) {
        EXPECT_TRUE(enemy->IsRushing);
        EXPECT_NEAR(enemy->RushDirection.x, 1, 1e-6f);
        EXPECT_NEAR(enemy->RushDirection.y, 0, 1e-6f);
        const Vector2 at = Flat(*enemy);
        EXPECT_LE(at.x, -HALF_WIDTH + 1e-5f);
        EXPECT_GE(at.x, -HALF_WIDTH - 1 - 1e-5f);
        EXPECT_NEAR(at.y, -2, 1e-5f);
    }
    // A hidden rusher leaves the list uncounted and tells the listener.
    spawner->EnemyAt(0)->Hide();
    EXPECT_EQ(spawner->AliveCount(), 5);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 0);
    EXPECT_EQ(listener.hidden, 1);

    // Each rusher of a two-lane rush picks its own lane.
    rush.dataType = Core::Enemy::RushSpawn::DataType::RandomBetweenTwo;
    rush.additionalSpawnData.angle = 90;
    spawner->KillEveryEnemy();
    spawner->SpawnRush(EnemyType::Bat, rush, nullptr, false, 40, nullptr);
    int downward = 0, rightward = 0;
    for (EnemyBehavior* enemy : Alive()) {
        const Vector2 d = enemy->RushDirection;
        const bool right = std::abs(d.x - 1) < 1e-5f && std::abs(d.y) < 1e-5f;
        const bool down = std::abs(d.x) < 1e-5f && std::abs(d.y + 1) < 1e-5f;
        EXPECT_TRUE(right || down);
        rightward += right;
        downward += down;
        if (down) {
            EXPECT_GE(Flat(*enemy).y, HALF_HEIGHT - 1e-5f); // behind the top edge
        }
    }
    EXPECT_GT(rightward, 5);
    EXPECT_GT(downward, 5);
}

TEST_F(EnemiesSpawnerTest, RushCornersLieBehindTheRush) {
    struct Case {
        Vector2 direction;
        Vector2 corner;
    };
    for (const Case& c :
         std::vector<Case>{{{1, 1}, {-3, -4}}, {{-1, 0}, {3, 4}}, {{0, -1}, {3, 4}}, {{1, -1}, {-3, 4}}})
        EXPECT_EQ(spawner->GetRushCorner(c.direction), c.corner) << c.direction.x << ", " << c.direction.y;
}

// Enemies far behind the hero (who looks right) are moved ahead of him: the distance is the view's
// half diagonal times the root of the multiplier.
class TeleportTest : public EnemiesSpawnerTest {
protected:
    int MovedAfterOneFrame(const std::vector<EnemyBehavior*>& enemies, Vector2 from) {
        Step(0.02);
        int moved = 0;
        for (EnemyBehavior* enemy : enemies)
            if (Flat(*enemy) != from)
                ++moved;
        return moved;
    }
};

TEST_F(TeleportTest, TheStrideAndTheCapDecideHowManyMoveEachFrame) {
    struct Case {
        int alive;
        int movedInOneFrame;
    };
    for (const Case& c : std::vector<Case>{{39, 39}, {200, 20}, {201, 0}}) {
        std::vector<EnemyBehavior*> behind = PlaceAt({-20, 0}, c.alive);
        EXPECT_EQ(MovedAfterOneFrame(behind, {-20, 0}), c.movedInOneFrame) << c.alive << " alive";
        spawner->KillEveryEnemy();
        Steps(3, 0.3); // the dissolves end and the copies go back to the pool
    }
}

TEST_F(TeleportTest, MovedEnemiesLandAheadOfTheHeroAtTheTeleportDistance) {
    const float distance = std::sqrt(1.3f * 25);
    std::vector<EnemyBehavior*> behind = PlaceAt({-20, 3}, 30);
    Step(0.02);
    for (EnemyBehavior* enemy : behind) {
        const Vector2 at = Flat(*enemy);
        EXPECT_NEAR(at.Magnitude(), distance, 1e-4f);
        // Within 45 degrees of the look (the draw runs from -45 to 44).
        EXPECT_GE(at.x, distance * std::cos(45 * Deg2Rad) - 1e-4f);
    }
}

TEST_F(TeleportTest, OnlyEnemiesFarBehindAndFreeToMoveAreMoved) {
    spawner->diagonalDistanceMultiplier = 1; // the distance is exactly 5
    EnemyBehavior* atTheDistance = spawner->Spawn(EnemyType::Bat, {-5, 0}, nullptr);
    EnemyBehavior* beyond = spawner->Spawn(EnemyType::Bat, {-5.01f, 0}, nullptr);
    EnemyBehavior* ahead = spawner->Spawn(EnemyType::Bat, {20, 0}, nullptr);
    // A quarter turn off the look is not behind: the cone reaches 0.8 - 1 = -0.2 only.
    EnemyBehavior* aside = spawner->Spawn(EnemyType::Bat, {0, -20}, nullptr);
    auto stay = std::make_shared<WaveOverride>();
    stay->disableOffscreenTeleport = true;
    spawner->Spawn(EnemyType::Bat, stay, true, 1, nullptr);
    EnemyBehavior* kept = spawner->EnemyAt(spawner->AliveCount() - 1);
    kept->transform().SetPosition({-20, 0});
    Core::Enemy::RushSpawn rush;
    spawner->SpawnRush(EnemyType::Bat, rush, nullptr, false, 1, nullptr);
    EnemyBehavior* rusher = spawner->EnemyAt(spawner->AliveCount() - 1);
    rusher->transform().SetPosition({-20, 0});
    Step(0.02);
    EXPECT_EQ(Flat(*atTheDistance), Vector2(-5, 0));
    EXPECT_GT(Flat(*beyond).x, 0);
    EXPECT_EQ(Flat(*ahead), Vector2(20, 0));
    EXPECT_EQ(Flat(*aside), Vector2(0, -20));
    EXPECT_EQ(Flat(*kept), Vector2(-20, 0));
    EXPECT_LT(Flat(*rusher).x, -19.9f); // rushers only run
}

TEST_F(TeleportTest, NobodyMovesWhereTheFieldRefusesOrDuringABossFight) {
    std::vector<EnemyBehavior*> behind = PlaceAt({-20, 0}, 10);
    spawner->IsBossfightActive = true;
    EXPECT_EQ(MovedAfterOneFrame(behind, {-20, 0}), 0);
    spawner->IsBossfightActive = false;
    spawner->isOffscreenTeleportEnabled = false;
    EXPECT_EQ(MovedAfterOneFrame(behind, {-20, 0}), 0);
    spawner->isOffscreenTeleportEnabled = true;
    // The teleport's field test leaves the fence out.
    bool askedWithFence = true;
    spawner->allowed = [&](Vector2, bool withFence) {
        askedWithFence = withFence;
        return false;
    };
    EXPECT_EQ(MovedAfterOneFrame(behind, {-20, 0}), 0);
    EXPECT_FALSE(askedWithFence);
}

TEST_F(EnemiesSpawnerTest, QueriesAgreeWithABruteForceAnswer) {
    spawner->isOffscreenTeleportEnabled = false;
    for (int i = 0; i < 300; ++i)
        spawner->Spawn(EnemyType::Bat, {Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f)}, nullptr);
    // Some die (moving entries about) and some are destroyed outright.
    for (int i = 0; i < 40; ++i)
        spawner->EnemyAt(Random::Range(0, spawner->AliveCount()))->Kill();
    std::vector<EnemyBehavior*> alive = Alive();
    for (int i = 0; i < 20; ++i)
        Destroy(alive[static_cast<size_t>(i * 7)]->gameObject());
    Step(0.02);
    alive.clear();
    for (int i = 0; i < spawner->AliveCount(); ++i)
        if (EnemyBehavior* enemy = spawner->EnemyAt(i))
            alive.push_back(enemy);
    ASSERT_EQ(alive.size(), size_t(240));

    for (int q = 0; q < 50; ++q) {
        const Vector2 point{Random::Range(-35.0f, 35.0f), Random::Range(-35.0f, 35.0f)};
        const float radius = Random::Range(0.0f, 12.0f);
        float best = INFINITY;
        std::set<EnemyBehavior*> inside;
        for (EnemyBehavior* enemy : alive) {
            const float d = (Flat(*enemy) - point).SqrMagnitude();
            best = std::min(best, d);
            if (d <= radius * radius)
                inside.insert(enemy);
        }
        EnemyBehavior* closest = spawner->GetClosestEnemy(point);
        ASSERT_NE(closest, nullptr);
        EXPECT_FLOAT_EQ((Flat(*closest) - point).SqrMagnitude(), best);
        const std::vector<EnemyBehavior*> found = spawner->GetEnemiesInRadius(point, radius);
        EXPECT_EQ(std::set<EnemyBehavior*>(found.begin(), found.end()), inside);
        EXPECT_EQ(found.size(), inside.size());
    }
    // The walk of the closest query dropped the destroyed entries.
    EXPECT_EQ(spawner->AliveCount(), 240);
}

TEST_F(EnemiesSpawnerTest, QueriesOnAnEmptyListAndTheVisibleEnemy) {
    EXPECT_EQ(spawner->GetClosestEnemy({0, 0}), nullptr);
    EXPECT_EQ(spawner->GetRandomVisibleEnemy(), nullptr);
    EXPECT_TRUE(spawner->GetEnemiesInRadius({0, 0}, 100).empty());
    PlaceAt({40, 40}, 30);
    EXPECT_EQ(spawner->GetRandomVisibleEnemy(), nullptr);
    EnemyBehavior* seen = spawner->Spawn(EnemyType::Bat, {1, 1}, nullptr);
    PlaceAt({-40, 40}, 30);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(spawner->GetRandomVisibleEnemy(), seen);
    // On a tie the first in the list wins.
    EXPECT_EQ(spawner->GetClosestEnemy({40, 40}), spawner->EnemyAt(0));
}

TEST_F(EnemiesSpawnerTest, DeathsLeaveTheListDropAndCount) {
    GameObject& dropsObject = GameObject::Create("Drop Manager");
    auto& drops = dropsObject.AddComponent<Core::DropManager>();
    drops.database = std::make_shared<const Core::Drop::DropDatabase>(Core::Drop::DropDatabase::Load());
    drops.Init();
    controller->dropManager = &drops;
    CountingListener listener;
    std::vector<EnemyBehavior*> placed = PlaceAt({2, 2}, 3);
    listener.Listen(*placed[1], false);
    placed[1]->TakeDamage(100);
    EXPECT_EQ(spawner->AliveCount(), 2);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 1);
    EXPECT_EQ(listener.died, 1);
    EXPECT_EQ(listener.ListenedCount(), 0);
    EXPECT_EQ(drops.ActiveCount() + drops.WaitingCount(), 1);
    // Only the spawner's handler (and none of the listener's) is left on the dying enemy.
    EXPECT_EQ(placed[1]->onEnemyDied.Count(), 0);

    // A wave's drop list replaces the catalogue's.
    auto noDrops = std::make_shared<WaveOverride>();
    noDrops->useDropOverride = true;
    Wave(2, true, noDrops);
    spawner->EnemyAt(spawner->AliveCount() - 1)->Kill();
    EXPECT_EQ(drops.ActiveCount() + drops.WaitingCount(), 1);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 2);
}

// Each enemy keeps its own place in the list: the places must follow the swaps of earlier
// deaths, and a place left over from an earlier life (pooled, or cleared with the whole field)
// must never make the spawner take it for listed.
TEST_F(EnemiesSpawnerTest, DeathsAndHidesFindTheirEnemyWhereverTheListMovedIt) {
    auto expectListed = [&](const std::vector<EnemyBehavior*>& alive) {
        ASSERT_EQ(spawner->AliveCount(), static_cast<int>(alive.size()));
        for (EnemyBehavior* enemy : alive)
            EXPECT_EQ(std::count(alive.begin(), alive.end(), enemy), 1);
        for (int i = 0; i < spawner->AliveCount(); ++i)
            EXPECT_NE(std::find(alive.begin(), alive.end(), spawner->EnemyAt(i)), alive.end());
    };
    std::vector<EnemyBehavior*> placed = PlaceAt({2, 2}, 5);
    placed[0]->Kill(); // the last one moves into the first place
    placed[4]->Kill(); // found at its new place
    placed[2]->Hide();
    expectListed({placed[1], placed[3]});
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 2);

    spawner->KillEveryEnemy();
    expectListed({});
    // The hidden one is free at once: the pool hands it out again, still holding its old place.
    std::vector<EnemyBehavior*> again = PlaceAt({2, 2}, 3);
    ASSERT_NE(std::find(again.begin(), again.end(), placed[2]), again.end());
    again[2]->Kill();
    again[0]->Kill();
    expectListed({again[1]});
    spawner->DealDamageToAllEnemies(1000);
    expectListed({});
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 2 + 2 + 2 + 1);
}

TEST_F(EnemiesSpawnerTest, KillingEveryEnemyCountsThemAllAndDropsNothing) {
    GameObject& dropsObject = GameObject::Create("Drop Manager");
    auto& drops = dropsObject.AddComponent<Core::DropManager>();
    drops.database = std::make_shared<const Core::Drop::DropDatabase>(Core::Drop::DropDatabase::Load());
    drops.Init();
    controller->dropManager = &drops;
    CountingListener listener;
    spawner->Spawn(EnemyType::Bat, {1, 1}, &listener);
    Wave(4, false);
    spawner->KillEveryEnemy();
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 5);
    EXPECT_EQ(listener.died, 1);
    EXPECT_EQ(drops.ActiveCount() + drops.WaitingCount(), 0);
}

TEST_F(EnemiesSpawnerTest, DamageToAllKillsTheWeakHurtsTheStrongAndSparesBosses) {
    EnemyBehavior* equal = spawner->Spawn(EnemyType::Bat, {1, 1}, nullptr);
    EnemyBehavior* strong = spawner->Spawn(EnemyType::Bat, {2, 1}, nullptr);
    strong->HP = 15;
    EnemyBehavior* weak = spawner->Spawn(EnemyType::Bat, {3, 1}, nullptr);
    weak->HP = 2;
    EnemyBehavior* boss = spawner->Spawn(EnemyType::Slime, {4, 1}, nullptr);
    boss->SetData(nullptr);
    boss->IsBoss = true;
    spawner->DealDamageToAllEnemies(10);
    EXPECT_FALSE(equal->IsAlive());
    EXPECT_FALSE(weak->IsAlive());
    EXPECT_FLOAT_EQ(strong->HP, 5);
    EXPECT_FLOAT_EQ(boss->HP, 10);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 2);
    const std::vector<EnemyBehavior*> left = Alive();
    EXPECT_EQ(std::set<EnemyBehavior*>(left.begin(), left.end()), (std::set<EnemyBehavior*>{strong, boss}));
    // Health equal to the damage is a kill, counted once.
    spawner->DealDamageToAllEnemies(5);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 3);
    EXPECT_EQ(Alive(), std::vector<EnemyBehavior*>{boss});
}

// A picked-up bomb deals its multiple of the hero's damage to every enemy through the spawner:
// the weak die with their drops and are counted, the strong keep what is left, bosses are spared.
TEST_F(EnemiesSpawnerTest, APickedUpBombKillsTheWeakWithTheirDrops) {
    auto& drops = GameObject::Create("Drop Manager").AddComponent<Core::DropManager>();
    drops.database = std::make_shared<const Core::Drop::DropDatabase>(Core::Drop::DropDatabase::Load());
    drops.Init();
    controller->dropManager = &drops;
    std::vector<EnemyBehavior*> placed = PlaceAt({2, 2}, 4);
    placed[0]->HP = 1000;
    placed[1]->Data = nullptr; // as bosses are
    GameObject& bombObject = GameObject::Create("Bomb");
    auto& bomb = bombObject.AddComponent<Core::Drop::BombDropBehavior>();
    bomb.damageMultiplier = 100;
    bomb.Init(*drops.database->GetGemData(Core::Drop::DropType::Bomb));
    bomb.OnPickedUp();

    EXPECT_FALSE(bombObject.activeSelf());
    EXPECT_FLOAT_EQ(placed[0]->HP, 1000 - 100 * Core::PlayerBehavior::Player()->Damage());
    EXPECT_FLOAT_EQ(placed[1]->HP, 10);
    EXPECT_FALSE(placed[2]->IsAlive());
    EXPECT_FALSE(placed[3]->IsAlive());
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 2);
    EXPECT_EQ(drops.ActiveCount() + drops.WaitingCount(), 2) << "one small gem from each kill";
}

TEST_F(EnemiesSpawnerTest, AReviveClearsTheFieldAroundTheHero) {
    PlaceAt({1, 1}, 4);
    spawner->EnemyAt(0)->HP = 1999; // the hero's damage of 2, a thousand times over, still kills
    Core::StageController::ResurrectPlayer();
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 4);
}

TEST_F(EnemiesSpawnerTest, AListenerThatGoesFirstLetsGoOfItsEnemies) {
    EnemyBehavior* enemy = nullptr;
    {
        CountingListener listener;
        enemy = spawner->Spawn(EnemyType::Bat, {1, 1}, &listener);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->onEnemyDied.Count(), 2);
    }
    EXPECT_EQ(enemy->onEnemyDied.Count(), 1);
    enemy->Kill();
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 1);
}

} // namespace
} // namespace Quellhorn::Testing
