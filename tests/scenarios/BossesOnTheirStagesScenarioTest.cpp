#include "enemies/bosses/Boss.h"
#include "enemies/bosses/BossBehavior.h"
#include "enemies/bosses/EnemyBellBehavior.h"
#include "enemies/bosses/EnemyMegaSlimeBehavior.h"
#include "enemies/bosses/QueenWaspBehavior.h"
#include "enemies/bosses/VoidBehavior.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/projectiles/SimpleEnemyProjectileBehavior.h"
#include "enemies/warning/WarningCircleBehavior.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "run/drops/DropManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using Engine::Key;

namespace {

constexpr double FRAME = 1.0 / 60;

// The shots, swords, mines and holes in the scene.
size_t LiveHazards() {
    return Engine::FindObjectsOfType<Core::Enemy::SimpleEnemyProjectileBehavior>().size() +
           Engine::FindObjectsOfType<Core::Enemy::VoidBlackHoleBehavior>().size() +
           Engine::FindObjectsOfType<Core::Enemy::HoneyMineBehavior>().size();
}
size_t ShownCircles() {
    return Engine::FindObjectsOfType<Core::Enemy::WarningCircleBehavior>().size();
}
bool BossBodyLeft() {
    const auto enemies = Engine::FindObjectsOfType<Core::Enemy::EnemyBehavior>(true);
    return std::any_of(enemies.begin(), enemies.end(), [](auto* enemy) { return enemy->IsBoss; });
}

// A run on a stage from the real main menu, started at one of its boss clips: the clip's
// fight starts, the boss runs a whole attack cycle while the hero walks to and fro, then a finishing
// blow ends it. Before the boss lands and after
// its death no shot, sword or mark of it is in the scene.
class BossesOnTheirStagesScenarioTest : public Testing::GameBuildTest {
protected:
    void Play() {
        const bool left = static_cast<int64_t>(Engine::Time::time()) % 2 == 0;
        devices->keyboard.Release(left ? Key::D : Key::A);
        devices->keyboard.Press(left ? Key::A : Key::D);
        if (auto* window = Testing::AbilitiesWindow(); window && window->IsOpen() && !window->IsClosing())
            if (auto* card = Testing::FirstInCatalogue(*window))
                card->OnAbilitySelected();
        engine->Step(FRAME);
    }
    template <class F> bool PlayUntil(F done, double seconds) {
        for (double waited = 0; waited < seconds; waited += FRAME) {
            if (done())
                return true;
            Play();
        }
        return done();
    }
    // Plays the boss clip at `clipStart` of stage `stageIndex`; `cycle` watches the boss every frame
    // of its attack cycle (`cycleSeconds` long) and says whether it did its attacks.
    void Fight(int stageIndex, double clipStart, Core::Enemy::BossType type, double cycleSeconds,
               const std::function<bool(Core::Enemy::EnemyBehavior&)>& cycle) {
        devices = std::make_unique<Engine::VirtualDevices>();
        engine->StepFrames(10, FRAME);
        Engine::Random::InitState(5);
        StageRecord()->SetSelectedStageId(stageIndex);
        // A run started inside a boss clip starts at the clip's beginning.
        StartRun(static_cast<float>(clipStart + 1));
        ASSERT_TRUE(StepUntil(&Ready));
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(FRAME); })) << "the starting weapon";
        Core::PlayerBehavior* hero = Core::PlayerBehavior::Player();
        // Weak enough that the boss lives through its cycle, tough enough to stand it.
        hero->RecalculateDamage(0.2f);
        hero->RecalculateMaxHP(150);
        Engine::TimelinePlayer* director = Core::StageController::Director();
        Core::Enemy::BossBehavior* fight = nullptr;
        for (Engine::TimelineClip* clip :
             director->asset()->ClipsOf<Core::Enemy::BossTrack, Core::Enemy::Boss>())
            if (clip->start == clipStart)
                fight = static_cast<Core::Enemy::BossBehavior*>(director->BehaviourOf(*clip));
        ASSERT_NE(fight, nullptr);
        ASSERT_TRUE(
            PlayUntil([&] { return fight->CurrentState() == Core::Enemy::BossBehavior::State::Fight; }, 25));
        // The waves' enemies dissolve as the fight starts; their shots are gone by the landing.
        PlayUntil([&] { return fight->Boss() != nullptr; }, 2.9);
        const size_t before = LiveHazards();
        ASSERT_TRUE(PlayUntil([&] { return fight->Boss() != nullptr; }, 25)) << "the boss lands";
        Core::Enemy::EnemyBehavior* boss = fight->Boss();
        ASSERT_EQ(fight->BossType, type);
        Core::StageController::DropManager()->PickUpAllDrop();
        bool attacked = false;
        for (double waited = 0; waited < cycleSeconds && boss->IsAlive(); waited += FRAME) {
            attacked |= cycle(*boss);
            Play();
        }
        ASSERT_TRUE(boss->IsAlive()) << "the boss lived through its cycle";
        EXPECT_TRUE(attacked) << "the boss ran its attacks";
        // The finishing blow: the wand's aim goes to whatever is nearest, minions included.
        boss->TakeDamage(boss->HP + 1);
        ASSERT_TRUE(
            PlayUntil([&] { return fight->CurrentState() == Core::Enemy::BossBehavior::State::Done; }, 60))
            << "the boss falls";
        EXPECT_GT(hero->HP(), 0) << "the hero lived through the fight";
        // The body goes after its dissolve (time stands while a level-up of the minions' gems is open).
        EXPECT_TRUE(PlayUntil([] { return !BossBodyLeft(); }, 10)) << "the body is gone";
        EXPECT_EQ(LiveHazards(), before) << "nothing the boss made is left";
        EXPECT_EQ(ShownCircles(), 0u);
    }
};

TEST_F(BossesOnTheirStagesScenarioTest, TheMeadowsMegaSlimeSwingsItsSwordsCallsItsSlimesAndLeavesNothing) {
    bool swords = false, called = false;
    Fight(0, 315, Core::Enemy::BossType::MegaSlime, 16, [&](Core::Enemy::EnemyBehavior& boss) {
        auto& slime = dynamic_cast<Core::Enemy::EnemyMegaSlimeBehavior&>(boss);
        swords |= slime.Swords().size() >= 6;
        called |= !slime.WarningCircles().empty();
        return swords && called;
    });
}

TEST_F(BossesOnTheirStagesScenarioTest, TheCanyonsVoidOpensItsHolesSendsItsShadesChargesAndLeavesNothing) {
    bool charged = false, closed = false;
    size_t shades = 0;
    Fight(1, 315, Core::Enemy::BossType::Void, 16, [&](Core::Enemy::EnemyBehavior& boss) {
        auto& body = dynamic_cast<Core::Enemy::VoidBehavior&>(boss);
        charged |= body.IsCharging;
        closed |= !body.HidingHoles().empty();
        shades = std::max(shades, body.Shades().size());
        return charged && closed;
    });
    EXPECT_GT(shades, 0u);
}

TEST_F(BossesOnTheirStagesScenarioTest, TheBridgesQueenWaspDashesShootsItsMinesAndLeavesNothing) {
    bool warned = false;
    size_t mines = 0;
    Fight(2, 315, Core::Enemy::BossType::QueenWasp, 20, [&](Core::Enemy::EnemyBehavior& boss) {
        auto& wasp = dynamic_cast<Core::Enemy::QueenWaspBehavior&>(boss);
        warned |= wasp.chargeSprite && wasp.chargeSprite->gameObject().activeSelf();
        mines = std::max(mines, wasp.ActiveMines().size());
        return warned && mines >= static_cast<size_t>(wasp.minesAmount * wasp.attacksCount);
    });
}

TEST_F(BossesOnTheirStagesScenarioTest, TheArenasBellWandersRunsItsThreePatternsAndLeavesNothing) {
    bool orbs = false, small = false;
    size_t most = 0;
    Fight(3, 255, Core::Enemy::BossType::Bell, 30, [&](Core::Enemy::EnemyBehavior& boss) {
        auto& bell = dynamic_cast<Core::Enemy::EnemyBellBehavior&>(boss);
        orbs |= bell.ShownExplosions() > 0;
        most = std::max(most, bell.Projectiles().size());
        // The burst's small shots come last of the three patterns.
        for (const auto& shot : bell.Projectiles())
            small |= shot->gameObject().name().find("Small") != std::string::npos;
        return orbs && most >= 20 && small;
    });
}

} // namespace
