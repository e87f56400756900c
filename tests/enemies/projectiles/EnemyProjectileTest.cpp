#include "core/pool/PoolComponent.h"
#include "enemies/projectiles/EnemyMaskProjectile.h"
#include "enemies/projectiles/EnemyProjectileTemplates.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "run/camera/CameraManager.h"
#include "tests/enemies/enemy/EnemyTestFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace Quellhorn::Testing {
namespace {

using namespace Engine;
using Core::Enemy::SimpleEnemyProjectileBehavior;

// The hero at the origin (100 HP, 0.24 s untouchable after a hit), a square view of half size 5
// around it, and a pool of shots built like the shipped ones: radius 0.1, speed 2, lifetime 3.
class EnemyProjectileTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Core::Enemy::EnemyProjectileTemplateData shot;
        shot.name = "Test Shot";
        shot.speed = 2;
        shot.lifetime = 3;
        shot.hideOnHit = true;
        shot.turnsAlongFlight = true;
        shot.sprite = "enemy_projectile_tear";
        Core::Enemy::EnemyProjectilesDatabase catalogue;
        catalogue.projectiles.push_back(shot);
        shot.name = "Test Piercing Shot";
        shot.hideOnHit = false;
        catalogue.projectiles.push_back(shot);
        ASSERT_EQ(Core::Enemy::RegisterEnemyProjectileTemplates(catalogue), 2);
        Camera* camera = FindObjectOfType<Camera>();
        ASSERT_NE(camera, nullptr);
        camera->SetAspect(1);
        camera->gameObject().AddComponent<Core::CameraManager>();
        pool = std::make_unique<Pool>(Template::Named("Test Shot"), 2);
        piercing = std::make_unique<Pool>(Template::Named("Test Piercing Shot"), 1);
    }
    void TearDown() override {
        pool.reset();
        piercing.reset();
        EnemyTest::TearDown();
    }

    using Pool = Core::Pool::PoolComponent<SimpleEnemyProjectileBehavior>;

    SimpleEnemyProjectileBehavior& Launch(Pool& from, Vector2 at, Vector2 direction, float damage = 10) {
        SimpleEnemyProjectileBehavior* shot = from.GetEntity();
        EXPECT_NE(shot, nullptr);
        shot->Damage = damage;
        shot->Init(at, direction);
        return *shot;
    }

    std::unique_ptr<Pool> pool, piercing;
};

// A shot flies straight at its speed and ends at its lifetime's end: given back to its pool,
// finished exactly once, with a shooter's speed and lifetime overrides gone.
TEST_F(EnemyProjectileTest, FliesStraightAndEndsOnceAtItsLifetime) {
    SimpleEnemyProjectileBehavior* shot = pool->GetEntity();
    shot->Speed = 1;
    shot->LifeTime = 1;
    int finished = 0;
    shot->onFinished.Add([&](SimpleEnemyProjectileBehavior&) { ++finished; });
    shot->Init({-4, 3}, {1, 0});
    Steps(5, 0.1);
    EXPECT_NEAR(shot->transform().position().x, -3.5f, 1e-4f);
    EXPECT_NEAR(shot->transform().position().y, 3, 1e-4f);
    EXPECT_TRUE(shot->gameObject().activeSelf());

    Steps(6, 0.1);
    EXPECT_FALSE(shot->gameObject().activeSelf());
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(shot->Speed, 2);
    EXPECT_FLOAT_EQ(shot->LifeTime, 3);
    Steps(3, 0.1);
    EXPECT_EQ(finished, 1);
}

// A shot that ends goes back to its pool and comes out again clean: the same object, its own
// speed and lifetime, a new end time and a place taken only from the new launch.
TEST_F(EnemyProjectileTest, APooledShotIsReusedClean) {
    SimpleEnemyProjectileBehavior& first = Launch(*pool, {-1, 3}, {0, 1});
    first.Speed = 0.5f;
    first.Disable();
    Step(0.1);
    SimpleEnemyProjectileBehavior& again = Launch(*pool, {2, -3}, {-1, 0});
    EXPECT_EQ(&again, &first);
    EXPECT_FLOAT_EQ(again.Speed, 2);
    EXPECT_NEAR(again.EndTime(), Time::time() + 3, 1e-4f);
    Steps(2, 0.1);
    EXPECT_NEAR(again.transform().position().x, 1.6f, 1e-4f);
    EXPECT_NEAR(again.transform().position().y, -3, 1e-4f);
}

// A shot that touches the hero takes its damage and ends; a second one arriving within the
// hero's untouchable window after a hit ends too but takes nothing.
TEST_F(EnemyProjectileTest, HurtsTheHeroOnceAndRespectsTheWindowAfterAHit) {
    SimpleEnemyProjectileBehavior& first = Launch(*pool, {0.4f, 0}, {-1, 0}, 10);
    Steps(3, 0.1);
    EXPECT_FLOAT_EQ(player->HP(), 90);
    EXPECT_FALSE(first.gameObject().activeSelf());

    SimpleEnemyProjectileBehavior& second = Launch(*pool, {0, 0}, {-1, 0}, 10);
    Step(0.02);
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(player->HP(), 90);

    Steps(3, 0.1);
    Launch(*pool, {0, 0}, {-1, 0}, 10);
    Step(0.02);
    EXPECT_FLOAT_EQ(player->HP(), 80);
}

// A piercing shot passes through the hero: one hit per contact however long it stays inside,
// and it ends only at its lifetime.
TEST_F(EnemyProjectileTest, APiercingShotHurtsOncePerContactAndFliesOn) {
    SimpleEnemyProjectileBehavior& shot = Launch(*piercing, {0, 0}, {0, 0}, 7);
    shot.Speed = 0;
    Steps(10, 0.1);
    EXPECT_FLOAT_EQ(player->HP(), 93);
    EXPECT_TRUE(shot.gameObject().activeSelf());

    // Out of the hero's trigger and back in: a new contact.
    shot.transform().SetPosition(Vector3(2, 0, 0));
    Step(0.1);
    shot.transform().SetPosition(Vector3(0, 0, 0));
    Step(0.1);
    EXPECT_FLOAT_EQ(player->HP(), 86);
    Steps(30, 0.1);
    EXPECT_FALSE(shot.gameObject().activeSelf());
}

// Only the hero's own trigger stops a shot: another trigger on the hero's layer (a gem, the
// hero's own shot) lets it fly on.
TEST_F(EnemyProjectileTest, OtherTriggersOnTheHerosLayerDoNotStopAShot) {
    GameObject& gem = GameObject::Create("Gem");
    gem.transform().SetPosition(Vector3(3, 3, 0));
    auto& touch = gem.AddComponent<CircleCollider2D>();
    touch.SetIsTrigger(true);
    touch.SetRadius(0.3f);
    SimpleEnemyProjectileBehavior& shot = Launch(*pool, {3, 3}, {0, 0});
    Steps(3, 0.1);
    EXPECT_TRUE(shot.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(player->HP(), 100);
}

// A shot beyond the view that flies away from it ends at once; one beyond the view flying in
// (an enemy just off-screen shooting at the hero) keeps going.
TEST_F(EnemyProjectileTest, LeavingTheViewEndsTheShotButComingInDoesNot) {
    struct Case {
        const char* name;
        Vector2 at;
        Vector2 direction;
        bool alive;
    };
    const Case cases[] = {
        {"inside, flying out", {4, 0}, {1, 0}, true},
        {"beyond the right edge, flying out", {6.5f, 0}, {1, 0}, false},
        {"beyond the top edge, flying out", {0, 6.5f}, {0.2f, 1}, false},
        {"beyond the left edge, flying in", {-6.5f, 0}, {1, 0}, true},
        {"within the margin, flying out", {5.5f, 0}, {1, 0}, true},
    };
    for (const Case& c : cases) {
        Pool cases_pool(Template::Named("Test Shot"), 1);
        SimpleEnemyProjectileBehavior& shot = Launch(cases_pool, c.at, c.direction);
        shot.Speed = 0.01f;
        Step(0.02);
        EXPECT_EQ(shot.gameObject().activeSelf(), c.alive) << c.name;
        cases_pool.Destroy();
        Step(0.02);
    }
}

// A turning shot's art, drawn facing left, points along each flight.
TEST_F(EnemyProjectileTest, ATurningShotPointsItsArtAlongItsFlight) {
    auto* turning = dynamic_cast<Core::Enemy::EnemyMaskProjectile*>(pool->GetEntity());
    ASSERT_NE(turning, nullptr);
    ASSERT_TRUE(turning->visuals);
    for (Vector2 direction : {Vector2{-1, 0}, Vector2{0, 1}, Vector2{1, 0}}) {
        turning->Init({3, 3}, direction);
        // The art's forward is its local left.
        const Vector3 forward = turning->visuals->transform().rotation() * Vector3(-1, 0, 0);
        EXPECT_NEAR(forward.x, direction.x, 1e-4f);
        EXPECT_NEAR(forward.y, direction.y, 1e-4f);
    }
}

// The shipped catalogue of shots loads whole; a broken entry is refused with an error naming the
// file and the entry, and its neighbours still load.
TEST_F(EnemyProjectileTest, TheCatalogueRefusesBrokenEntries) {
    EXPECT_EQ(Core::Enemy::EnemyProjectilesDatabase::Load().projectiles.size(), 6u);
    EXPECT_TRUE(Template::Exists("Void Hole Projectile"));
    EXPECT_TRUE(Template::Exists("Enemy Projectile Seed"));
    EXPECT_TRUE(Template::Exists("Enemy Projectile Tear"));
    EXPECT_TRUE(Template::Exists("Mask Enemy Projectile"));

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "qh_broken_enemy_projectiles.json";
    std::ofstream(file) << R"({"projectiles": [{"name": "Good"}, {"name": "Endless", "lifetime": 0},
                                                 {"name": ""}, {"name": "Fast", "speed": -1}]})";
    log.Clear();
    const auto loaded = Core::Enemy::EnemyProjectilesDatabase::Load(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(loaded.projectiles.size(), 1u);
    EXPECT_EQ(loaded.projectiles[0].name, "Good");
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "projectiles[1] ('Endless')"));
}

} // namespace
} // namespace Quellhorn::Testing
