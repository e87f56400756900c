#include "abilities/AbilityManager.h"
#include "abilities/ui/AbilitiesWindowBehavior.h"
#include "abilities/ui/AbilityCardBehavior.h"
#include "enemies/elements/EnemyElementStatus.h"
#include "enemies/enemy/EnemyBehavior.h"
#include "enemies/spawner/EnemiesSpawner.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "meta/records/RunSessionSave.h"
#include "run/experience/ExperienceManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/stage/StageController.h"
#include "tests/support/GameBuildTest.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace Quellhorn;
using Core::AbilityType;
using Gameplay::ElementType;

namespace {

// The whole game from the main menu on the first stage: the hero takes the first weapon, then
// level-ups until the fireball and the guardian eye are both his (each taken as soon as a card
// offers it, a passive card otherwise), and stands in the first wave. Fireballs set the enemies
// around their bursts burning and the eye chills the ones that reach him, so burning enemies that
// walk into the eye set off steam bursts.
class SteamBurstScenarioTest : public Testing::GameBuildTest {
protected:
    // Waits for the level-up window and takes the wanted card, else a passive one, else the first.
    bool TakeOffer(const std::set<AbilityType>& wanted) {
        Core::Abilities::UI::AbilitiesWindowBehavior* window = nullptr;
        if (!StepUntil(
                [&window] {
                    window = Testing::AbilitiesWindow();
                    return window && window->IsOpen() && !window->IsClosing() && !window->Cards().empty();
                },
                120))
            return false;
        std::vector<Core::Abilities::UI::AbilityCardBehavior*> cards = window->Cards();
        auto pick = std::find_if(cards.begin(), cards.end(),
                                 [&wanted](auto* card) { return wanted.contains(card->Data()->type); });
        if (pick == cards.end())
            pick = std::find_if(cards.begin(), cards.end(),
                                [](auto* card) { return !card->Data()->IsActiveAbility(); });
        (pick == cards.end() ? cards.front() : *pick)->OnAbilitySelected();
        return StepUntil([window] { return !window->IsOpen(); }, 120);
    }
};

} // namespace

TEST_F(SteamBurstScenarioTest, AFireballAndAGuardianEyeSetOffSteamBurstsInTheFirstWave) {
    Engine::Random::InitState(2024);
    engine->StepFrames(10, 1.0 / 60);
    StartRun();
    ASSERT_TRUE(StepUntil(&Ready));
    ASSERT_TRUE(Testing::TakeFirstOffer([this] { engine->Step(1.0 / 60); })) << "the starting weapon";
    Core::Abilities::AbilityManager* abilities = Core::StageController::AbilityManager();
    Core::ExperienceManager* experience = Core::StageController::ExperienceManager();
    Core::Enemy::EnemiesSpawner* spawner = Core::StageController::EnemiesSpawner();
    ASSERT_TRUE(abilities && experience && spawner);

    std::set<AbilityType> wanted = {AbilityType::Fireball, AbilityType::GuardianEye};
    for (int levelUp = 0; levelUp < 40 && !wanted.empty(); ++levelUp) {
        experience->AddXP(experience->TargetXP());
        ASSERT_TRUE(TakeOffer(wanted)) << "level-up " << levelUp;
        std::erase_if(wanted, [abilities](AbilityType type) { return abilities->IsAbilityAquired(type); });
    }
    ASSERT_TRUE(wanted.empty()) << "both were offered within 40 level-ups";
    ASSERT_EQ(Engine::Time::timeScale(), 1);

    // A steam burst goes off exactly when a hit leaves an enemy both burning and chilled (nothing
    // else lays both), so each enemy seen holding both marks at least one burst; an enemy is
    // counted again only after it lost one of the two.
    const double start = Engine::Time::timeAsDouble();
    std::set<const Gameplay::EnemyElementStatus*> holding;
    int bursts = 0;
    double first = -1;
    while (Engine::Time::timeAsDouble() - start < 60) {
        engine->Step(1.0 / 60);
        // Gems picked up in the wave raise levels too.
        if (Engine::Time::timeScale() == 0) {
            ASSERT_TRUE(TakeOffer({})) << "time stopped without a level-up: the hero fell";
        }
        // Every enemy object, the ones dying of the very hit included: their status keeps what
        // the hit laid until the object goes back to its pool.
        std::set<const Gameplay::EnemyElementStatus*> now;
        for (const Gameplay::EnemyElementStatus* status :
             Engine::FindObjectsOfType<Gameplay::EnemyElementStatus>())
            if (status->HasElement(ElementType::Burn) && status->HasElement(ElementType::Chill))
                now.insert(status);
        for (const auto* status : now)
            bursts += holding.contains(status) ? 0 : 1;
        if (bursts > 0 && first < 0)
            first = Engine::Time::timeAsDouble() - start;
        holding = std::move(now);
    }
    EXPECT_GE(bursts, 1) << "no steam burst within a minute of game time";
    // The run's own combo count: with burn and chill the only elements in play, every combo it
    // counted is a steam burst.
    auto session = Core::GameController::SaveManager()->GetSave<Meta::Records::RunSessionSave>(
        Meta::Records::RunSessionSave::SAVE_NAME);
    EXPECT_GE(session->ComboBurstCount(), 1) << "the run counted no combo";
    RecordProperty("steamBursts", bursts);
    RecordProperty("comboCount", session->ComboBurstCount());
    RecordProperty("firstSteamBurstSeconds", std::to_string(first));
}
