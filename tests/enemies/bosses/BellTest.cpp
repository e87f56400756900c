/*
 * Runs the bell boss's attacks, walk and death one at a time in the arena and checks the shots it
 * leaves in the scene. SetUp lands the bell and stops its routines, after which each test starts
 * the routines it needs and steps time forward. The last test needs no arena: it reads a boss
 * record from JSON and checks that a bad orb speed is refused with a useful message.
 */
#include "enemies/bosses/BossTemplates.h"
#include "enemies/bosses/EnemyBellBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/enemies/bosses/BossArenaTest.h"

#include <gtest/gtest.h>
#include <set>

namespace Quellhorn::Testing {
namespace {

using Core::Enemy::EnemyBellBehavior;
using Core::Enemy::EnemyBellProjectile;

// The bell fights in the arena, the fourth stage; its routines are held so that each pattern runs
// alone.
class BellTest : public BossArenaTest {
protected:
    // Set in the constructor because the base SetUp runs later and needs the stage; the index
    // counts from 0.
    BellTest() { stageIndex = 3; }
    void SetUp() override {
        BossArenaTest::SetUp();
        bell = Land<EnemyBellBehavior>(BossType::Bell, {0, 0});
        ASSERT_NE(bell, nullptr);
        bell->StopAllRoutines();
        bell->IsMoving = false;
    }
    EnemyBellBehavior* bell = nullptr;
};

// Searches the whole scene and not the bell's own list, so a shot the bell has lost track of still
// counts.
size_t LiveShots() {
    return Engine::FindObjectsOfType<Core::Enemy::SimpleEnemyProjectileBehavior>().size();
}

TEST_F(BellTest, AnOrbLaunchedAtAHeroThreeUnitsAwayAtSpeedSixEndsAfterHalfASecondWhereHeStood) {
    // One position and one wave leave a single orb to follow.
    bell->projectilePositions.resize(1);
    bell->simpleAttackWavesCount = 1;
    const Vector2 orbAt(bell->projectilePositions.front()->transform().position());
    // The hero's centre 3 units right of the orb; he steps away before it arrives.
    const Vector2 shift = orbAt + Vector2{3, 0} - Core::PlayerBehavior::CenterPosition();
    hero->transform().SetPosition(hero->transform().position() + Vector3(shift));
    const Vector2 aim = Core::PlayerBehavior::CenterPosition();
    ASSERT_NEAR((aim - orbAt).Magnitude(), 3, 1e-3f);
    // Passing true also finds inactive orbs, so the speed is in place before the attack takes one.
    for (auto* orb : Engine::FindObjectsOfType<EnemyBellProjectile>(true))
        orb->Speed = orb->speed = 6;
    bell->StartRoutine(bell->OrbAttack());
    EnemyBellProjectile* orb = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The bell lists orbs before they fly, so IsActive marks the launch and the time is
            // taken from that frame.
            for (const auto& shot : bell->Projectiles())
                if (auto* flying = dynamic_cast<EnemyBellProjectile*>(shot.Get()); flying && flying->IsActive)
                    orb = flying;
            return orb != nullptr;
        },
        2));
    const float launched = Engine::Time::time();
    // An orb that followed the hero, or needed to hit him, would not end at the old aim point.
    hero->transform().SetPosition(hero->transform().position() + Vector3{0, 3, 0});
    Vector2 last(orb->transform().position());
    while (orb->gameObject().activeSelf() && Engine::Time::time() < launched + 2) {
        // Noted before each step, so it holds the last place in flight, at most one frame short of
        // the end.
        last = Vector2(orb->transform().position());
        Step(FRAME);
    }
    // 3 units at speed 6 take 0.5 s; two frames are allowed for launch and arrival falling between
    // steps.
    EXPECT_NEAR(Engine::Time::time() - launched, 0.5, 2 * FRAME);
    EXPECT_NEAR((last - aim).Magnitude(), 0, 0.15f);
    EXPECT_EQ(bell->ShownExplosions(), 1u) << "its burst is drawn where it ended";
}

TEST_F(BellTest, ASpikeRingOfFiveCoversOnlyZeroToOneHundredFortyFourDegrees) {
    bell->slowAttackRadialAmount = 5;
    bell->slowAttackWavesAmount = 1;
    // The single wave is fired as the routine starts, so the shots can be read without a step.
    bell->StartRoutine(bell->SpikeAttack());
    std::set<int> angles;
    for (const auto& shot : bell->Projectiles())
        angles.insert(static_cast<int>(std::lround(AngleFromUp(shot->Direction()))));
    // Five spikes share 180 degrees in steps of 180 / 5 = 36, starting at 0, so the last is at 144
    // and none points straight down.
    EXPECT_EQ(angles, (std::set<int>{0, 36, 72, 108, 144}));
}

TEST_F(BellTest, ItsWalkEndsEvenWhenItCannotMove) {
    bell->Speed = 0;
    bell->Play();
    const Vector2 first = bell->CustomPoint;
    // A new CustomPoint shows that the walk was given up and the next one begun. The limit is the
    // walk's timeout plus the pause after it, with half a second to spare.
    EXPECT_TRUE(StepUntil([&] { return (bell->CustomPoint - first).Magnitude() > 1e-4f; },
                          Core::Enemy::BossEnemyBehavior::WALK_TIMEOUT + bell->movementCooldown + 0.5));
}

TEST_F(BellTest, ItsDeathTakesEveryShotOrbAndBurstAway) {
    bell->StartRoutine(bell->OrbAttack());
    bell->StartRoutine(bell->BurstAttack());
    // Orbs of the first wave fly and burst, the next wave gathers, small shots sweep round.
    ASSERT_TRUE(StepUntil([&] { return bell->ShownExplosions() > 0 && bell->Projectiles().size() > 10; }, 5));
    // Refs, because the bell's death may destroy these objects before they are checked.
    std::vector<Engine::Ref<Engine::ParticleSystem>> bursts;
    for (auto* particle : Engine::FindObjectsOfType<Engine::ParticleSystem>())
        if (particle->gameObject().name().find("Explosion") != std::string::npos)
            bursts.emplace_back(particle);
    // Without a burst here the check after the death would pass on an empty list.
    ASSERT_FALSE(bursts.empty());
    bell->TakeDamage(1e6f);
    // These checks come before the next step, so the clean-up has to happen within TakeDamage
    // itself.
    EXPECT_TRUE(bell->Projectiles().empty());
    EXPECT_EQ(bell->ShownExplosions(), 0u);
    EXPECT_EQ(bell->ProjectilePool(), nullptr);
    EXPECT_EQ(LiveShots(), 0u);
    Step(FRAME);
    for (const auto& burst : bursts)
        EXPECT_TRUE(!burst || !burst->gameObject().activeInHierarchy()) << "a burst picture stayed";
    // An attack routine that outlived the bell would fire again within this time.
    StepFor(1.5);
    EXPECT_EQ(LiveShots(), 0u);
}

TEST(BellTemplatesTest, AnOrbSpeedOfZeroOrLessIsRefusedWithItsFileAndKey) {
    for (const char* speed : {"0", "-3"}) {
        Core::Enemy::BossTemplates record;
        Engine::LogCapture log;
        // The file name is passed along with the text so that the logged error can name it.
        Engine::Json::FromText(std::string(R"({"bell": {"orbSpeed": )") + speed + "}}", record,
                               "bosses.json");
        EXPECT_GT(record.bell.orbSpeed, 0) << speed;
        bool named = false;
        // File and key must stand in the same entry; two separate messages would not do.
        for (const auto& entry : log.Entries())
            named |= entry.message.find("bosses.json") != std::string::npos &&
                     entry.message.find("bell.orbSpeed") != std::string::npos;
        EXPECT_TRUE(named) << speed;
    }
}

} // namespace
} // namespace Quellhorn::Testing
