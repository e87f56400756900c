/*
 * Plays the first stage's timeline across its first boss clip and checks how the fight passes from
 * warning to fight to done. The tests set the director's time shortly before or at the clip's
 * start, step frames, and read the outcome from the clip's behaviour, the spawner, the fence, the
 * health bar and the drops on the ground. ReachTheBoss is the shared way to a living boss, after
 * which a test hurts or kills it and compares the result with counts taken before. SetUp swaps the
 * boss catalogue before the time is moved, so the clip finds the plain boss.
 */
#include "abilities/AbilityManager.h"
#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossBehavior.h"
#include "enemies/bosses/BossfightDatabase.h"
#include "enemies/enemy/EnemiesDatabase.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/enemy/EnemyTemplates.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "run/drops/DropBehavior.h"
#include "run/field/BossFenceBehavior.h"
#include "run/field/StageFieldManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "run/ui/BossfightHealthbarBehavior.h"
#include "run/ui/GameScreenBehavior.h"
#include "tests/support/RunSceneTest.h"
#include "tests/support/WeaponChoice.h"

#include <gtest/gtest.h>
#include <map>

namespace Quellhorn::Testing {
namespace {

using Core::StageController;
using Core::Enemy::BossBehavior;
using Core::Enemy::BossType;
using Core::Enemy::EnemyBehavior;
using Drop = Core::Drop::DropType;

constexpr double FRAME = 0.02;
// The first stage's first fight: the mask, with a chest, at 300 s.
constexpr double FIRST_CLIP = 300;

// An ability manager that has nothing left to offer.
class ExhaustedAbilities : public Core::Abilities::AbilityManager {
public:
    bool HasAvailableAbilities() const override { return false; }
};

// The real run on the first stage, armed and nearly untouchable, with both fights' bosses replaced
// by a plain enemy of 100 health, so the flow is seen apart from any boss's attacks.
class BossFightFlowTest : public RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        ASSERT_TRUE(TakeFirstOffer([this] { Step(FRAME); }));
        Core::Enemy::EnemyData boss;
        boss.templateName = "Test Boss";
        boss.build.sprite = "slime";
        boss.build.hp = 100;
        // A boss without speed doesn't walk off, so its position can be compared with the arena's
        // center.
        boss.build.speed = 0;
        // The lambda holds its own copy of `boss`, because the template is built long after SetUp
        // has returned and its local is gone.
        Engine::Template::Register("Test Boss", [boss](Engine::GameObject& root) {
            Core::Enemy::BuildEnemy(boss, {}, root);
        });
        auto catalogue = std::make_shared<Core::Enemy::BossfightDatabase>();
        // Both entries build from the same template and differ in type, shown name and fence.
        // "Test Mask" is the name the health bar is checked against later.
        catalogue->bossfights = {{BossType::Mask, "Test Mask", "Test Boss", "Circle Fence"},
                                 {BossType::Crab, "Test Crab", "Test Boss", "Rect Fence"}};
        spawner = StageController::EnemiesSpawner();
        spawner->bossfightDatabase = catalogue;
        director = StageController::Director();
        screen = StageController::GameScreen();
        field = StageController::FieldManager();
        hero = Core::PlayerBehavior::Player();
        hero->RecalculateMaxHP(1000);
        hero->RecalculateDamageReduction(100);
    }

    // Steps frames until `done` holds, at most `seconds` of game time; false when it never does.
    template <class F> bool StepUntil(F done, double seconds) {
        // A condition that already holds returns true without spending a frame. The check after
        // the loop is needed for the last step, whose result the loop itself would not look at.
        for (double waited = 0; waited < seconds; waited += FRAME) {
            if (done())
                return true;
            Step(FRAME);
        }
        return done();
    }
    // Finds a boss clip by its exact start, which is sound for 300 because a double holds whole
    // numbers of that size without rounding. It gives null when no clip starts there.
    BossBehavior* Clip(double start) const {
        for (Engine::TimelineClip* clip :
             director->asset()->ClipsOf<Core::Enemy::BossTrack, Core::Enemy::Boss>())
            if (clip->start == start)
                return static_cast<BossBehavior*>(director->BehaviourOf(*clip));
        return nullptr;
    }
    bool WarningShown() const { return screen->bossfightWarning->gameObject().activeSelf(); }
    Core::BossfightHealthbarBehavior* Bar() const { return screen->bossHealthbar.Get(); }
    // Counts the drops by kind. A kind with no drop has no entry in the map, so `at` needs a check
    // first, while `[]` adds a zero.
    std::map<Drop, int> DropsOnTheGround() const {
        std::map<Drop, int> found;
        for (Core::Drop::DropBehavior* drop : Engine::FindObjectsOfType<Core::Drop::DropBehavior>())
            ++found[drop->DropType()];
        return found;
    }
    // Plays from `before` seconds ahead of the first fight up to its boss's landing.
    EnemyBehavior* ReachTheBoss(double before = 3) {
        director->SetTime(FIRST_CLIP - before);
        // With the default of 3 seconds ahead, the boss lands about 2 s of warning and 3 s of
        // fight later, some 8 s in all, against a limit of 11. Clip is tested for null before its
        // Boss is asked for, and a timeout gives the caller null to assert on.
        if (!StepUntil([&] { return Clip(FIRST_CLIP) && Clip(FIRST_CLIP)->Boss(); }, before + 8))
            return nullptr;
        return Clip(FIRST_CLIP)->Boss();
    }

    Core::Enemy::EnemiesSpawner* spawner = nullptr;
    Engine::TimelinePlayer* director = nullptr;
    Core::GameScreenBehavior* screen = nullptr;
    Core::StageFieldManager* field = nullptr;
    Core::PlayerBehavior* hero = nullptr;
};

TEST_F(BossFightFlowTest, TheFightKeepsItsTimingAndClearsTheOrdinaryEnemiesWithoutDrops) {
    director->SetTime(FIRST_CLIP - 3);
    ASSERT_TRUE(StepUntil([&] { return WarningShown(); }, 4));
    const float warned = Engine::Time::time();
    // The clip's start raises the warning, so the director must stand within a few frames of 300
    // when it first shows.
    EXPECT_NEAR(director->time(), FIRST_CLIP, 0.05);
    BossBehavior* clip = Clip(FIRST_CLIP);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->CurrentState(), BossBehavior::State::Warning);
    EXPECT_EQ(director->state(), Engine::PlayState::Playing) << "the waves go on during the warning";

    ASSERT_TRUE(StepUntil([&] { return director->state() == Engine::PlayState::Paused; }, 3));
    // The rest of the fight is timed by the game's clock, because the paused director's own time
    // no longer moves.
    const float fightStart = Engine::Time::time();
    const double heldAt = director->time();
    EXPECT_NEAR(fightStart - warned, 2, 0.05);
    EXPECT_EQ(clip->CurrentState(), BossBehavior::State::Fight);
    EXPECT_TRUE(spawner->IsBossfightActive);
    ASSERT_NE(field->Fence(), nullptr);
    // The fence standing must be the very object kept for this boss type, not just one of the same
    // shape.
    EXPECT_EQ(field->Fence(), field->FenceOf(BossType::Mask));
    EXPECT_TRUE(field->ValidatePosition(Engine::Vector2(hero->transform().position()), hero->fenceOffset, true));
    const Engine::Vector2 center = clip->Center();
    EXPECT_EQ(field->Fence()->Center, center);

    // Enemies alive at the fight's start dissolve on the next frame, each one counted, none dropping.
    const int alive = spawner->AliveCount();
    const int killed = spawner->EnemiesDiedCounter();
    const auto dropsBefore = DropsOnTheGround();
    // With nobody alive, the zero count after the next step would prove nothing.
    ASSERT_GT(alive, 0) << "the waves brought enemies before the fight";
    Step(FRAME);
    EXPECT_EQ(spawner->AliveCount(), 0);
    // With 40 counted before and 12 alive, the counter must read 52: clearing an enemy counts as a
    // death even though it drops nothing.
    EXPECT_EQ(spawner->EnemiesDiedCounter(), killed + alive);
    EXPECT_EQ(DropsOnTheGround(), dropsBefore);

    // The bar comes up full and named 0.3 s into the fight, long before the boss lands at 3 s, so
    // its first values can't come from the boss's health.
    ASSERT_TRUE(StepUntil([&] { return Bar()->gameObject().activeSelf(); }, 1));
    EXPECT_NEAR(Engine::Time::time() - fightStart, 0.3, 0.05);
    EXPECT_EQ(Bar()->bossNameLabel->text(), "Test Mask");
    EXPECT_FLOAT_EQ(Bar()->Progress(), 1);

    ASSERT_TRUE(StepUntil([&] { return clip->Boss() != nullptr; }, 4));
    EXPECT_NEAR(Engine::Time::time() - fightStart, 3, 0.05);
    EnemyBehavior* boss = clip->Boss();
    EXPECT_TRUE(boss->IsBoss);
    EXPECT_TRUE(boss->ShouldSpawnChestOnDeath);
    EXPECT_EQ(Engine::Vector2(boss->transform().position()), center);
    EXPECT_EQ(Bar()->Boss(), boss);
    // `heldAt` was read on the frame the pause was seen, so exact equality holds only if no later
    // frame moved the director on.
    EXPECT_EQ(director->time(), heldAt) << "the timeline's time stands still";
}

TEST_F(BossFightFlowTest, TheBarShowsTheBossHealthFromTheLeftWithinItsEnds) {
    EnemyBehavior* boss = ReachTheBoss();
    ASSERT_NE(boss, nullptr);
    Engine::RectMask* mask = Bar()->rectMask.Get();
    const float width = mask->gameObject().GetComponent<Engine::RectTransform>()->rect().width;
    ASSERT_GT(width, 0);
    // Of 100 health 25 remain, so Progress is 0.25 and the mask's right padding grows to three
    // quarters of the bar's width, which leaves the left quarter in view.
    boss->TakeDamage(boss->MaxHP * 0.75f);
    EXPECT_FLOAT_EQ(Bar()->Progress(), 0.25f);
    EXPECT_NEAR(mask->padding().right, 0.75f * width, 1e-3f);
    // These values go straight through the health event, past whatever limits the boss keeps
    // itself. -30 of 100 is held at 0 and 150 of 100 at 1. A maximum of zero shows an empty bar
    // instead of dividing by it, even with 5 health left.
    const struct {
        float hp, maxHP, shown;
    } cases[] = {{-30, 100, 0}, {150, 100, 1}, {0, 0, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        boss->onHealthChanged(c.hp, c.maxHP);
        EXPECT_FLOAT_EQ(Bar()->Progress(), c.shown) << c.hp << " of " << c.maxHP;
    }
}

TEST_F(BossFightFlowTest, TheBossDeathPaysItsRewardsOpensTheArenaAndTheTimelineGoesOnWithoutASecondFight) {
    EnemyBehavior* boss = ReachTheBoss();
    ASSERT_NE(boss, nullptr);
    BossBehavior* clip = Clip(FIRST_CLIP);
    const auto before = DropsOnTheGround();
    const int killed = spawner->EnemiesDiedCounter();
    // A hit far above 100 health kills within the call, so the rewards, the fence, the director
    // and the clip are checked below without a single step in between.
    boss->TakeDamage(1e6f);
    auto after = DropsOnTheGround();
    // `before` is const and can't use `[]`, which would insert, so a missing kind is counted as
    // zero by hand. With no chest on the ground 1 is expected, with two already there 3.
    EXPECT_EQ(after[Drop::Chest], before.count(Drop::Chest) ? before.at(Drop::Chest) + 1 : 1);
    EXPECT_EQ(after[Drop::Magnet], (before.count(Drop::Magnet) ? before.at(Drop::Magnet) : 0) + 1);
    EXPECT_EQ(after[Drop::Food], (before.count(Drop::Food) ? before.at(Drop::Food) : 0) + 1);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), killed + 1);
    EXPECT_EQ(field->Fence(), nullptr);
    EXPECT_FALSE(spawner->IsBossfightActive);
    EXPECT_EQ(director->state(), Engine::PlayState::Playing);
    EXPECT_EQ(clip->CurrentState(), BossBehavior::State::Done);
    EXPECT_EQ(Bar()->Boss(), nullptr);
    // The chest would open its window (and stop time) once the magnet brings it in.
    for (Core::Drop::DropBehavior* drop : Engine::FindObjectsOfType<Core::Drop::DropBehavior>())
        if (drop->DropType() == Drop::Chest)
            drop->gameObject().SetActive(false);

    // Playing on through the rest of the clip never starts its fight again.
    const double resumed = director->time();
    // A second fight would pause the director after its two seconds of warning, and the time could
    // then never get three seconds on.
    ASSERT_TRUE(StepUntil([&] { return director->time() > resumed + 3; }, 4));
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(clip->CurrentState(), BossBehavior::State::Done);
    EXPECT_FALSE(Bar()->gameObject().activeSelf());
    // The boss's body goes once its dissolve has run.
    EXPECT_TRUE(Engine::FindObjectsOfType<EnemyBehavior>().empty() ||
                std::none_of(Engine::FindObjectsOfType<EnemyBehavior>().begin(),
                             Engine::FindObjectsOfType<EnemyBehavior>().end(),
                             [](EnemyBehavior* enemy) { return enemy->IsBoss; }));
}

TEST_F(BossFightFlowTest, ABossDropsNoChestOnceNoAbilityCanBeOfferedButAlwaysAMagnetAndFood) {
    auto& exhausted = Engine::GameObject::Create("Exhausted").AddComponent<ExhaustedAbilities>();
    // Swapped in before the boss lands, so the empty manager is in place both when the boss is
    // spawned and when it dies, whichever moment decides about the chest.
    StageController::instance()->abilityManager = &exhausted;
    EnemyBehavior* boss = ReachTheBoss();
    ASSERT_NE(boss, nullptr);
    auto before = DropsOnTheGround();
    boss->Kill();
    auto after = DropsOnTheGround();
    // The count is compared with the one from before the kill, not with zero, since the waves'
    // enemies may have left drops of their own.
    EXPECT_EQ(after[Drop::Chest], before[Drop::Chest]);
    EXPECT_EQ(after[Drop::Magnet], before[Drop::Magnet] + 1);
    EXPECT_EQ(after[Drop::Food], before[Drop::Food] + 1);
}

TEST_F(BossFightFlowTest, ATimelinePlayedAgainFromEarlierFightsItsBossAgain) {
    EnemyBehavior* boss = ReachTheBoss();
    ASSERT_NE(boss, nullptr);
    // With no chest on the ground, its window can't stop time during the steps that follow.
    boss->ShouldSpawnChestOnDeath = false;
    boss->Kill();
    BossBehavior* clip = Clip(FIRST_CLIP);
    // The fight held the director about two seconds into the clip, so this plays some two seconds
    // further and the jump below is a real step back in time.
    ASSERT_TRUE(StepUntil([&] { return director->time() > FIRST_CLIP + 4; }, 4));
    // The endless mode's next loop: the timeline plays again from before the clip.
    director->SetTime(FIRST_CLIP - 1);
    ASSERT_TRUE(StepUntil([&] { return WarningShown(); }, 2));
    EXPECT_EQ(clip->CurrentState(), BossBehavior::State::Warning);
    EXPECT_TRUE(clip->hasStarted);
}

TEST_F(BossFightFlowTest, ARunResumedInsideTheClipReplaysTheWholeWarning) {
    // A saved time of 310 lies inside the clip and comes back as 300, the clip's start, so a
    // resumed run doesn't begin in the middle of a fight.
    EXPECT_EQ(StageController::StartTime(*director->asset(), nullptr, FIRST_CLIP + 10), FIRST_CLIP);
    director->SetTime(FIRST_CLIP);
    // One frame from the exact start is enough to enter the clip, so the start itself counts as
    // inside it.
    Step(FRAME);
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(Clip(FIRST_CLIP)->CurrentState(), BossBehavior::State::Warning);
}

TEST_F(BossFightFlowTest, AClipWhoseBossCannotFightYetIsLoggedAndSkipped) {
    auto catalogue = std::make_shared<Core::Enemy::BossfightDatabase>();
    catalogue->bossfights = {{BossType::Mask, "Nobody", "", "Circle Fence"}};
    spawner->bossfightDatabase = catalogue;
    // The capture begins before the clip is reached, so the message logged on entering it is among
    // the entries.
    Engine::LogCapture log;
    director->SetTime(FIRST_CLIP - 0.5);
    // A fight would hold the director at about 302, so getting past 303 shows that none began.
    ASSERT_TRUE(StepUntil([&] { return director->time() > FIRST_CLIP + 3; }, 4));
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(field->Fence(), nullptr);
    EXPECT_EQ(director->state(), Engine::PlayState::Playing);
    // A skipped clip ends in the same state as a fought one, so playing on inside it doesn't try
    // the fight again.
    EXPECT_EQ(Clip(FIRST_CLIP)->CurrentState(), BossBehavior::State::Done);
    bool logged = false;
    // Other messages may be logged in these seconds as well, so one match anywhere among the
    // entries is enough.
    for (const auto& entry : log.Entries())
        logged |= entry.message.find("can't fight yet") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
} // namespace Quellhorn::Testing
