/*
 * Checks what the gold filler pays: first through a hero and a currencies manager, into the gold
 * of the current run, then through its rounding function alone, over ordinary, halfway and extreme
 * inputs. The fixture builds the filler's data by hand with a single level, so each test sets its
 * own amount.
 */
#include "abilities/AbilitiesDatabase.h"
#include "abilities/passive/PassiveAbilityBehaviors.h"
#include "core/currency/CurrenciesManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "run/player/PlayerSetup.h"
#include "tests/run/player/PlayerTestFixture.h"
#include "tests/support/SavedServiceTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;

namespace {

// A save service, a currencies manager of gold and gems and a hero, so a filler's gold has a run
// record to land in.
class GoldEndgameDepositTest : public Testing::SavedServiceTest {
protected:
    void SetUp() override {
        SavedServiceTest::SetUp();
        currencies = &AddService<Core::Currency::CurrenciesManager>("Currencies", [](auto& m) {
            m.database.currencies = {{"gold", "Gold", "coin"}, {"gems", "Gems", "gem"}};
        });
        Step();
        characters.characterDatas.push_back(Testing::PlayerTest::Character("hero", 100, 2));
        player = &Core::CreatePlayerAs<Core::PlayerBehavior>(characters);
        data = std::make_shared<GoldEndgameAbilityData>();
        data->levels.resize(1);
    }

    Engine::LogCapture log;
    Core::CharactersDatabase characters;
    Core::Currency::CurrenciesManager* currencies = nullptr;
    Core::PlayerBehavior* player = nullptr;
    std::shared_ptr<GoldEndgameAbilityData> data;
};

// 40 gold under a multiplier of 1.25 is 50. Init pays it once, and upgrading the data to the level
// it already has pays it again, which makes 100; the gems stay untouched.
TEST_F(GoldEndgameDepositTest, EveryApplicationPaysTheRoundedGoldIntoTheDefaultRunRecord) {
    player->RecalculateGoldMultiplier(1.25f);
    data->levels[0].goldAmount = 40;
    auto& filler = Engine::GameObject::Create("Gold Filler").AddComponent<GoldEndgameAbilityBehavior>();
    filler.Init(data, 0);
    EXPECT_EQ(currencies->GetCurrency("gold", true)->Amount(), 50);
    EXPECT_EQ(currencies->GetCurrency("gold", false)->Amount(), 0) << "banked only when the run ends";
    data->Upgrade(0);
    EXPECT_EQ(currencies->GetCurrency("gold", true)->Amount(), 100) << "picked again at the same level";
    EXPECT_EQ(currencies->GetCurrency("gems", true)->Amount(), 0);
}

TEST(GoldEndgameTest, PaysTheNearestWholeGoldWithHalvesToTheEvenNeighbour) {
    struct Case {
        int32_t amount;
        float multiplier;
        int32_t paid;
    } cases[] = {
        {40, 1.25f, 50},
        {41, 1.5f, 62},
        {43, 1.5f, 64},
        {5, 0.5f, 2},
        {7, 0.5f, 4},
        {40, 1, 40},
        {0, 3, 0},
        {-10, 1, 0},
        {2'000'000'000, 4, 2'147'483'647},
        // Single-precision products: 35 x 1.1 is 38.5 (a half, to 38), 45 x 1.1 is 49.5 (to 50).
        {35, 1.1f, 38},
        {45, 1.1f, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoldEndgameAbilityBehavior::RoundedGold(c.amount, c.multiplier), c.paid)
            << c.amount << " x " << c.multiplier;
    // Kept out of the table because NaN needs its own argument; it must pay 0, since converting
    // NaN to an integer is undefined in C++.
    EXPECT_EQ(GoldEndgameAbilityBehavior::RoundedGold(40, std::nanf("")), 0);
}

} // namespace
