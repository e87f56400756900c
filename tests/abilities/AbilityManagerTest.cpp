/*
 * Drives AbilityManager over small catalogues built in each test and checks what it offers, how it
 * draws, what it owns and how a run starts. Record builds the catalogue entries, MakeManager puts
 * them in a database and hands it to a new manager, and Own or PickAbility then brings the manager
 * to the state a test needs. Levels count from 0, and -1 means not owned. Draws are random, so
 * tests fix the seed, repeat over several seeds, or use catalogues where the outcome does not
 * depend on it.
 */
#include "abilities/AbilityManager.h"

#include "abilities/AbilitiesDatabase.h"
#include "abilities/AbilitiesSave.h"
#include "abilities/AbilityBehavior.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "run/characters/CharacterData.h"
#include "run/stage/PresetData.h"
#include "run/stage/StageSave.h"
#include "tests/support/SavedServiceTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core::Abilities;
using Core::AbilityType;

namespace {

// A level with nothing in it but a number.
struct PlainLevel : AbilityLevel {
    int32_t value = 0;
    void Visit(Engine::RecordVisitor& visitor) { visitor.Field("value", value); }
};

// A record whose type and flags the test sets freely.
class PlainAbilityData : public GenericAbilityData<PlainLevel> {
public:
    std::string_view KindName() const override { return "PlainAbilityData"; }

protected:
    // Left empty so that the type and flags set by Record stay as they are.
    void ForceFixedFields() override {}
};

// An ability that only notes the levels it was given.
class PlainAbility : public AbilityBehavior<PlainAbilityData, PlainLevel> {
public:
    std::vector<int> applied;
    // The base runs first and levelId is read after it, so the list holds the level in force after
    // each call, repeated levels included.
    void SetAbilityLevel(int level) override {
        AbilityBehavior::SetAbilityLevel(level);
        applied.push_back(levelId);
    }
};

enum Kind { Active, Passive, Weapon, Evolution, Endgame };

// Builds a record whose valid levels are 0 to `levels` - 1. Weapons and evolutions are flagged
// active too, which is why a weapon takes one of the active slots in the capacity test; an endgame
// filler is neither active nor a weapon. A requirement gives the type, its lowest level and
// whether the evolution consumes it: {A1, 2, true} asks for A1 at level 2 and takes it away.
std::shared_ptr<PlainAbilityData> Record(AbilityType type, Kind kind, int levels,
                                         std::vector<EvolutionRequirement> requirements = {}) {
    auto data = std::make_shared<PlainAbilityData>();
    data->type = type;
    data->abilityTemplate = "Plain Ability";
    data->isActiveAbility = kind == Active || kind == Weapon || kind == Evolution;
    data->isWeaponAbility = kind == Weapon;
    data->isEvolution = kind == Evolution;
    data->isEndgameAbility = kind == Endgame;
    data->evolutionRequirements = std::move(requirements);
    data->levels.resize(static_cast<size_t>(levels));
    return data;
}

// A set drops order and repeats, so comparing its size with the expected count shows whether a
// list held duplicates.
std::set<AbilityType> Types(const std::vector<AbilityData*>& records) {
    std::set<AbilityType> types;
    for (const AbilityData* data : records)
        types.insert(data->type);
    return types;
}

// The letters follow the kinds these types are given in the tests, but the kind itself comes from
// the call to Record, not from the type.
constexpr AbilityType A1 = AbilityType::ShootingStar, A2 = AbilityType::GuardianEye,
                      A3 = AbilityType::Fireball, P1 = AbilityType::Magnet, P2 = AbilityType::MoveSpeed,
                      P3 = AbilityType::Damage, P4 = AbilityType::MaxHP, P5 = AbilityType::XP,
                      E1 = AbilityType::VoidStar, W1 = AbilityType::WoodenWand, W2 = AbilityType::SteelSword,
                      G1 = AbilityType::HealEndgame;

// A save service, the "Plain Ability" template and an ability manager over a catalogue the test
// builds; "Stage" asks for a resumed run unless `freshRun` is set.
class AbilityManagerTest : public Testing::SavedServiceTest {
protected:
    // The template must be registered before a manager makes an ability, as each record here names
    // "Plain Ability". The fixed seed makes the tests that set none of their own repeatable.
    void SetUp() override {
        SavedServiceTest::SetUp();
        Engine::Template::Register("Plain Ability",
                                   [](Engine::GameObject& root) { root.AddComponent<PlainAbility>(); });
        Engine::Random::InitState(7);
    }

    // The stage save's flag is set before the manager is added, and the callback fills in the
    // database and the choices. Without `choices` the manager refuses rerolls and banishing. The
    // records are shared, not copied, so a test can compare the pointers it gets back with its
    // own.
    AbilityManager& MakeManager(std::vector<std::shared_ptr<PlainAbilityData>> records, bool freshRun = false,
                                std::shared_ptr<RunChoices> choices = nullptr) {
        saves->GetSave<Core::StageSave>(Core::StageSave::SAVE_NAME)->resetAbilities = freshRun;
        auto database = std::make_shared<AbilitiesDatabase>();
        for (auto& record : records)
            database->abilities.push_back({record});
        return AddService<AbilityManager>("Abilities", [&](AbilityManager& m) {
            m.abilitiesDatabase = database;
            m.runChoices = std::move(choices);
        });
    }

    PlainAbility* Owned(AbilityManager& manager, AbilityType type) {
        return dynamic_cast<PlainAbility*>(manager.GetAquiredAbility(type));
    }

    // Owns `type` at `level` through the manager.
    void Own(AbilityManager& manager, AbilityType type, int level) {
        // A failed ASSERT here ends only this helper, not the test that called it. The type must
        // be in the catalogue, since its record is dereferenced before the check.
        ASSERT_NE(manager.AddAbility(*manager.GetAbilityData(type), level), nullptr);
    }
};

TEST_F(AbilityManagerTest, OfferWeightsFollowOwnershipKindCountsEvolutionsAndTheExperienceLevel) {
    AbilityManager& manager = MakeManager(
        {Record(A1, Active, 5), Record(A2, Active, 5), Record(A3, Active, 5), Record(P1, Passive, 5),
         Record(P2, Passive, 5), Record(P3, Passive, 5), Record(P4, Passive, 5), Record(P5, Passive, 5),
         Record(E1, Evolution, 3, {{A1, 0, true}})});
    for (AbilityType type : {A1, A2, P1, P2, P3, P4})
        Own(manager, type, 0);

    // The expected weights are products of factors. An owned ability gets 1.2; an active one gets
    // 1.2 below experience level 10 and another 1.2 while fewer actives than passives are owned (2
    // against 4 here); an evolution gets 10. At level 3, A1 gives 1.2 x 1.2 x 1.2 = 1.728, A3
    // 1.44, E1 10 x 1.44 = 14.4, P1 1.2 and P5 1. At level 10 the early factor is gone, so A1
    // falls to 1.44 and A3 to 1.2; level 9 still has it.
    struct Case {
        int level;
        AbilityType type;
        float weight;
    } cases[] = {
        {3, A3, 1.44f}, {3, A1, 1.728f}, {3, P5, 1},  {3, P1, 1.2f},  {3, E1, 14.4f},
        {10, A3, 1.2f}, {10, A1, 1.44f}, {10, P5, 1}, {9, A3, 1.44f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", type " << static_cast<int>(c.type));
        std::vector<WeightedAbility> weights = manager.GetWeightedAbilities(c.level, {});
        auto found = std::find_if(weights.begin(), weights.end(),
                                  [&c](const WeightedAbility& w) { return w.abilityData->type == c.type; });
        ASSERT_NE(found, weights.end());
        EXPECT_NEAR(found->weight, c.weight, 1e-5f);
    }
}

// Four abilities compete for three places, so each seed must fill all three with different types.
// The second catalogue has only two, and the offer shrinks to two instead of repeating one.
TEST_F(AbilityManagerTest, OffersAreDistinctAndNoMoreThanWhatIsAvailable) {
    AbilityManager& manager = MakeManager(
        {Record(A1, Active, 3), Record(A2, Active, 3), Record(A3, Active, 3), Record(P1, Passive, 3)});
    for (int seed = 0; seed < 20; ++seed) {
        Engine::Random::InitState(seed);
        std::vector<AbilityData*> offers = manager.SelectWeightedAbilities(1, 3);
        EXPECT_EQ(offers.size(), 3u);
        EXPECT_EQ(Types(offers).size(), 3u);
    }
    AbilityManager& small = MakeManager({Record(A1, Active, 3), Record(P1, Passive, 3)});
    EXPECT_EQ(small.SelectWeightedAbilities(1, 3).size(), 2u);
}

TEST_F(AbilityManagerTest, DrawsFollowTheWeights) {
    AbilityManager& manager = MakeManager(
        {Record(A1, Active, 4), Record(A2, Active, 4), Record(E1, Evolution, 2, {{A1, 0, false}})});
    Own(manager, A1, 0);
    // At level 20: A1 weighs 1.2, A2 1 and the evolution 10.
    int evolutions = 0, owned = 0;
    constexpr int DRAWS = 4000;
    // Nothing is picked inside the loop, so the weights stay the same for each draw. They add up
    // to 12.2, which gives the evolution a share of about 0.82 and A1 about 0.098. Over 4000 draws
    // the standard deviation of either share is below 0.01, well inside the 0.03 allowed.
    for (int i = 0; i < DRAWS; ++i) {
        std::vector<AbilityData*> offer = manager.SelectWeightedAbilities(20, 1);
        ASSERT_EQ(offer.size(), 1u);
        evolutions += offer[0]->type == E1;
        owned += offer[0]->type == A1;
    }
    EXPECT_NEAR(evolutions / double(DRAWS), 10 / 12.2, 0.03);
    EXPECT_NEAR(owned / double(DRAWS), 1.2 / 12.2, 0.03);
}

TEST_F(AbilityManagerTest, AvailabilityKeepsToCapacityWeaponsAndMaxedLevels) {
    AbilityManager& manager = MakeManager(
        {Record(W1, Weapon, 3), Record(W2, Weapon, 3), Record(A1, Active, 2), Record(A2, Active, 2),
         Record(A3, Active, 2), Record(P1, Passive, 1), Record(G1, Endgame, 1)});
    manager.abilitiesDatabase->activeAbilitiesCapacity = 3;
    Own(manager, W1, 0);
    // Level 1 is the last of A1's two, so it is maxed from here on yet still fills a slot.
    // Together with W1 it takes two of the three, which leaves one for A2 or A3.
    Own(manager, A1, 1);
    // An unowned weapon never; an owned one until maxed; a maxed ability never; unowned actives
    // while a slot is free; endgame fillers only when nothing else is left.
    EXPECT_EQ(Types(manager.GetAvailableAbilities()), (std::set<AbilityType>{W1, A2, A3, P1}));

    // A2 takes the third active slot, so the unowned A3 drops out, while A2, still below its top
    // level, stays. P1 is passive and not held back by the active limit.
    Own(manager, A2, 0);
    EXPECT_EQ(Types(manager.GetAvailableAbilities()), (std::set<AbilityType>{W1, A2, P1}));

    // PickAbility adds an unowned ability at level 0 and raises an owned one by a level: W1 goes
    // from 0 to 2, A2 from 0 to 1, and P1 arrives at 0, its only level. What is owned is now maxed
    // and the active slots are full, so only the filler is left.
    for (AbilityType type : {W1, W1, A2})
        manager.PickAbility(*manager.GetAbilityData(type));
    manager.PickAbility(*manager.GetAbilityData(P1));
    EXPECT_EQ(manager.GetAbilityLevel(W1), 2);
    EXPECT_EQ(Types(manager.GetAvailableAbilities()), (std::set<AbilityType>{G1}));

    // An endgame filler is taken again and again at its one level.
    manager.PickAbility(*manager.GetAbilityData(G1));
    manager.PickAbility(*manager.GetAbilityData(G1));
    EXPECT_EQ(manager.GetAbilityLevel(G1), 0);
    // The same component receives level 0 twice: a second pick applies the level again and does
    // not build a second ability.
    EXPECT_EQ(Owned(manager, G1)->applied, (std::vector<int>{0, 0}));
    EXPECT_EQ(Owned(manager, W1)->applied, (std::vector<int>{0, 1, 2}));
}

TEST_F(AbilityManagerTest, RerollsAndTheBanishAreCountedAndRefusedWhenSpent) {
    std::vector<std::shared_ptr<PlainAbilityData>> catalogue = {
        Record(A1, Active, 3), Record(A2, Active, 3), Record(A3, Active, 3), Record(P1, Passive, 3)};
    // A manager without RunChoices has no counts to spend, so it refuses both actions and removes
    // nothing.
    AbilityManager& withoutSession = MakeManager(catalogue);
    std::vector<AbilityData*> choices;
    EXPECT_FALSE(withoutSession.TryRerollAbilityChoices(choices));
    EXPECT_FALSE(withoutSession.TryBanishAbility(A1));
    EXPECT_TRUE(withoutSession.RemovedAbilities().empty());

    // The test keeps its own hold on the session, so the counts the manager changes can be read
    // here.
    auto session = std::make_shared<RunChoices>();
    session->rerollsRemaining = 1;
    AbilityManager& manager = MakeManager(catalogue, false, session);
    EXPECT_TRUE(manager.TryRerollAbilityChoices(choices));
    EXPECT_EQ(choices.size(), 3u);
    EXPECT_EQ(session->rerollsRemaining, 0);
    EXPECT_FALSE(manager.TryRerollAbilityChoices(choices));

    std::vector<AbilityData*> shown = {manager.GetAbilityData(A1), manager.GetAbilityData(A2),
                                       manager.GetAbilityData(A3)};
    // A session has one banish: using it on A2 sets banishUsed, and the try on A3 is refused.
    EXPECT_TRUE(manager.TryBanishAbility(A2));
    EXPECT_TRUE(session->banishUsed);
    EXPECT_FALSE(manager.TryBanishAbility(A3));
    // The banished card is cut out, the others close up and the replacement goes last: A1, A2, A3
    // become A1, A3, P1. The result is certain in spite of the random draw, because P1 is the only
    // ability neither shown nor banished.
    std::vector<AbilityData*> replaced = manager.RefreshAbilityChoicesAfterBanish(shown, A2);
    ASSERT_EQ(replaced.size(), 3u);
    EXPECT_EQ(replaced[0]->type, A1);
    EXPECT_EQ(replaced[1]->type, A3);
    EXPECT_EQ(replaced[2]->type, P1);
    EXPECT_FALSE(Types(manager.GetAvailableAbilities()).contains(A2));

    // With nothing else to offer the replacement is left out.
    std::vector<AbilityData*> fewer = manager.RefreshAbilityChoicesAfterBanish(replaced, P1);
    EXPECT_EQ(Types(fewer), (std::set<AbilityType>{A1, A3}));
}

TEST_F(AbilityManagerTest, ARerollThatFindsNothingCostsNothing) {
    auto session = std::make_shared<RunChoices>();
    session->rerollsRemaining = 2;
    AbilityManager& manager = MakeManager({Record(A1, Active, 1)}, false, session);
    Own(manager, A1, 0);
    std::vector<AbilityData*> choices;
    // A1 already holds its only level, so there is nothing to offer: the call fails and the count
    // stays at 2.
    EXPECT_FALSE(manager.TryRerollAbilityChoices(choices));
    EXPECT_EQ(session->rerollsRemaining, 2);
}

TEST_F(AbilityManagerTest, AnEvolutionNeedsItsRequirementsAndConsumesThoseMarkedForRemoval) {
    AbilityManager& manager = MakeManager({Record(A1, Active, 4), Record(P1, Passive, 3),
                                           Record(E1, Evolution, 2, {{A1, 2, true}, {P1, 0, false}})});
    // E1 needs A1 at level 2 and P1 at 0. A1 at 1 is too low, and adding P1 does not help by
    // itself; only the pick that lifts A1 to 2 opens the evolution.
    Own(manager, A1, 1);
    EXPECT_FALSE(Types(manager.GetAvailableAbilities()).contains(E1));
    Own(manager, P1, 0);
    EXPECT_FALSE(Types(manager.GetAvailableAbilities()).contains(E1));
    manager.PickAbility(*manager.GetAbilityData(A1));
    EXPECT_TRUE(Types(manager.GetAvailableAbilities()).contains(E1));

    AbilityType partner{};
    // The lookup works from either requirement and names the other one through `partner`.
    EXPECT_TRUE(manager.HasEvolution(A1, partner));
    EXPECT_EQ(partner, P1);
    EXPECT_TRUE(manager.HasEvolution(P1, partner));
    EXPECT_EQ(partner, A1);

    // The reference is taken before the pick, while the manager still holds A1, and turns false
    // once the object is destroyed. The Step after the pick lets that destruction take place.
    Engine::Ref<PlainAbility> consumed(Owned(manager, A1));
    manager.PickAbility(*manager.GetAbilityData(E1));
    Step();
    EXPECT_FALSE(consumed);
    EXPECT_EQ(manager.GetAbilityLevel(A1), -1);
    EXPECT_EQ(manager.GetAbilityLevel(P1), 0);
    EXPECT_EQ(manager.GetAbilityLevel(E1), 0);
    // P1 stays because its requirement is not marked for removal. A1 is listed as removed, which
    // keeps it out of later offers although its record is still in the catalogue.
    EXPECT_EQ(manager.GetAquiredAbilityTypes(), (std::vector<AbilityType>{P1, E1}));
    EXPECT_EQ(manager.RemovedAbilities(), (std::vector<AbilityType>{A1}));
    EXPECT_FALSE(Types(manager.GetAvailableAbilities()).contains(A1));
}

// A chest that draws an evolution never gives back what the evolution consumed, whichever comes
// first among its rewards: the consumed ability ends unowned and removed.
TEST_F(AbilityManagerTest, AChestNeverGivesBackWhatItsEvolutionConsumed) {
    int evolvedFirst = 0;
    for (int seed = 0; seed < 40; ++seed) {
        Engine::Random::InitState(seed);
        // Made as a fresh run each time, because the managers share one save service and the
        // levels of the previous seed must not carry over.
        AbilityManager& manager = MakeManager(
            {Record(A1, Active, 4), Record(P1, Passive, 2), Record(E1, Evolution, 2, {{A1, 0, true}})}, true);
        // A chance of 1 asks for the five-draw chest, so that the evolution and A1 can meet in one
        // chest. A1 at level 0 already meets the requirement, so E1 can come up from the first
        // draw.
        manager.chestChanceTier5 = 1;
        Own(manager, A1, 0);
        ChestRewards rewards = manager.ShowChest();
        const auto evolution = std::find_if(rewards.selected.begin(), rewards.selected.end(),
                                            [](const AbilityData* data) { return data->type == E1; });
        if (evolution != rewards.selected.end()) {
            SCOPED_TRACE(seed);
            EXPECT_EQ(manager.GetAbilityLevel(A1), -1);
            EXPECT_FALSE(manager.IsAbilityAquired(A1));
            EXPECT_EQ(std::count(manager.RemovedAbilities().begin(), manager.RemovedAbilities().end(), A1),
                      1);
            // Searches only from the evolution on, since A1 may rightly be drawn before it.
            EXPECT_FALSE(std::any_of(evolution, rewards.selected.end(), [](const AbilityData* data) {
                return data->type == A1;
            })) << "no draw of the consumed ability after its evolution";
            // Counts the chests whose first draw is the evolution. The check after the loop needs
            // at least one, or the test could pass without having met that order.
            evolvedFirst += rewards.selected.front()->type == E1;
        }
        Engine::Destroy(manager.gameObject());
        Step();
    }
    EXPECT_GT(evolvedFirst, 0) << "some chest drew the evolution before the ability it consumes";
}

TEST_F(AbilityManagerTest, ARunStartsFromThePresetTheSaveTheCharacterOrTheWeaponChoice) {
    // The flag and the number after it give the starting ability: A2 for `armed`, none for
    // `unarmed`, and for `lacking` the number 77, which the catalogue does not hold.
    const Core::CharacterData armed("armed", "Armed", {"gold", 0}, "", "", true, static_cast<int32_t>(A2), 10,
                                    1);
    const Core::CharacterData unarmed("unarmed", "Unarmed", {"gold", 0}, "", "", false, 0, 10, 1);
    const Core::CharacterData lacking("odd", "Odd", {"gold", 0}, "", "", true, 77, 10, 1);
    Core::PresetData preset;
    preset.abilities = {{P1, 2}, {AbilityType::Meteor, 0}, {A1, 0}};

    // The sources are tried in this order: preset, saved abilities, the character's ability, the
    // weapon choice. A save counts only if it yields an ability the catalogue has, so one holding
    // just Meteor falls through to the character. A level past the table is cut to the top: 9 on
    // A1's four levels becomes 3.
    struct Case {
        const char* name;
        bool freshRun;
        std::vector<AbilitiesSave::AbilitySave> saved;
        const Core::PresetData* preset;
        const Core::CharacterData* character;
        std::vector<std::pair<AbilityType, int>> owned;
    } cases[] = {
        {"preset, in order, skipping what the catalogue lacks",
         false,
         {{A2, 1}},
         &preset,
         &armed,
         {{P1, 2}, {A1, 0}}},
        {"resumed run, in saved order, a level past the table held to the top",
         false,
         {{P1, 1}, {A1, 9}, {AbilityType::Meteor, 0}},
         nullptr,
         &armed,
         {{P1, 1}, {A1, 3}}},
        {"fresh run: the save is emptied and the character's ability taken",
         true,
         {{P1, 1}},
         nullptr,
         &armed,
         {{A2, 0}}},
        {"a save of nothing the catalogue has falls through",
         false,
         {{AbilityType::Meteor, 0}},
         nullptr,
         &armed,
         {{A2, 0}}},
        {"no starting ability: the first weapon after the delay", false, {}, nullptr, &unarmed, {{W2, 0}}},
        {"a starting ability the catalogue lacks: the weapon choice",
         false,
         {},
         nullptr,
         &lacking,
         {{W2, 0}}},
        {"no character at all: the weapon choice", false, {}, nullptr, nullptr, {{W2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with a restart, after which the template from SetUp is registered
        // again.
        Restart();
        Engine::Template::Register("Plain Ability",
                                   [](Engine::GameObject& root) { root.AddComponent<PlainAbility>(); });
        Engine::LogCapture quiet;
        saves->GetSave<AbilitiesSave>(AbilitiesSave::SAVE_NAME)->savedAbilities = c.saved;
        // W2 stands before W1 in this catalogue, which is why the weapon choice is expected to
        // give W2.
        AbilityManager& manager =
            MakeManager({Record(P1, Passive, 4), Record(W2, Weapon, 2), Record(A1, Active, 4),
                         Record(A2, Active, 4), Record(W1, Weapon, 2)},
                        c.freshRun);
        manager.Init(c.preset, c.character);
        // The two steps together pass the weapon delay by 0.01, and one more frame follows. No
        // listener is attached to the offer, so the manager takes the first weapon itself.
        Step(AbilityManager::WEAPON_CHOICE_DELAY / 2);
        Step(AbilityManager::WEAPON_CHOICE_DELAY / 2 + 0.01);
        Step();
        std::vector<std::pair<AbilityType, int>> owned;
        // This list is built from the components' own levels and the loop after it asks the
        // manager, so the two have to agree.
        for (AbilityType type : manager.GetAquiredAbilityTypes())
            owned.emplace_back(type, Owned(manager, type)->levelId);
        EXPECT_EQ(owned, c.owned);
        for (const auto& [type, level] : c.owned)
            EXPECT_EQ(manager.GetAbilityLevel(type), level);
    }
}

TEST_F(AbilityManagerTest, TheWeaponChoiceOffersUpToThreeStartingWeaponsWhenAWindowListens) {
    AbilityManager& manager =
        MakeManager({Record(W1, Weapon, 2), Record(A1, Active, 2), Record(W2, Weapon, 2),
                     Record(AbilityType::AncientScepter, Evolution, 2, {{W1, 1, true}})});
    // Record leaves an evolution without the weapon flag, so it is set by hand. An evolved weapon
    // must still not be offered as a starting one: the first offer holds W1 and W2 alone.
    manager.GetAbilityData(AbilityType::AncientScepter)->isWeaponAbility = true;
    std::vector<std::set<AbilityType>> offers;
    std::vector<bool> levelUps;
    manager.onAbilitiesOffered.Add([&](const std::vector<AbilityData*>& shown, bool isLevelUp) {
        offers.push_back(Types(shown));
        levelUps.push_back(isLevelUp);
    });
    manager.Init(nullptr, nullptr);
    // The delay ends between 0.2 and 0.4: the first step brings no offer and the second brings
    // one. With a listener attached the manager waits for a pick, so nothing is owned yet.
    Step(0.2);
    EXPECT_TRUE(offers.empty());
    Step(0.2);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0], (std::set<AbilityType>{W1, W2}));
    EXPECT_FALSE(levelUps[0]);
    EXPECT_TRUE(manager.GetAquiredAbilityTypes().empty());

    // A level-up leaves out weapons that are not owned, and the scepter needs W1 at level 1, so A1
    // is the only card.
    manager.OnXpLevelChanged(1);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[1], (std::set<AbilityType>{A1}));
    EXPECT_TRUE(levelUps[1]);
    EXPECT_EQ(manager.LastAbilityPickLevel(), 1);
}

TEST_F(AbilityManagerTest, ChestsDrawTheirTierAndLevels) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<PlainAbilityData>> catalogue;
        int passiveCapacity;
        // Chances of 0 or 1 make the tier certain, so the seeds vary only which abilities are
        // drawn.
        float chance5, chance3;
        // Tiers 0, 1 and 2 go with 1, 3 and 5 rewards.
        int tier;
        size_t rewards;
    };
    // A draw left is a level still to be gained, level 0 included, so two abilities of 2 levels
    // leave four. A chest does not aim past what is left: four rule out five rewards even at a
    // chance of 1, and two rule out three as well.
    std::vector<Case> cases;
    cases.push_back({"two draws left: always one", {Record(A1, Active, 2)}, 5, 1, 1, 0, 1});
    cases.push_back({"four draws left: three with the tier-3 chance",
                     {Record(A1, Active, 2), Record(A2, Active, 2)},
                     5,
                     1,
                     1,
                     1,
                     3});
    cases.push_back({"four draws left and no chance: one",
                     {Record(A1, Active, 2), Record(A2, Active, 2)},
                     5,
                     1,
                     0,
                     0,
                     1});
    cases.push_back({"five and more: five", {Record(A1, Active, 3), Record(A2, Active, 3)}, 5, 1, 0, 2, 5});
    // Five draws are left at the start, but with room for one passive the first draw closes off
    // the other four and has no further level itself. The tier reported must match the single
    // reward, not the five first aimed at.
    cases.push_back({"the first new passive fills the capacity: five become one",
                     {Record(P1, Passive, 1), Record(P2, Passive, 1), Record(P3, Passive, 1),
                      Record(P4, Passive, 1), Record(P5, Passive, 1)},
                     1,
                     1,
                     1,
                     0,
                     1});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int seed = 0; seed < 5; ++seed) {
            Engine::Random::InitState(seed);
            AbilityManager& manager = MakeManager(c.catalogue, true);
            manager.abilitiesDatabase->passiveAbilitiesCapacity = c.passiveCapacity;
            manager.chestChanceTier5 = c.chance5;
            manager.chestChanceTier3 = c.chance3;
            ChestRewards rewards = manager.ShowChest();
            EXPECT_EQ(rewards.tier, c.tier);
            ASSERT_EQ(rewards.selected.size(), c.rewards);
            // Each record gains as many levels as it was drawn, its first draw adding it at 0.
            for (const auto& record : c.catalogue) {
                // Counted by pointer, as the chest returns the catalogue's own records. Three
                // draws of one record end at level 2, and a record not drawn stays at -1.
                const int draws = static_cast<int>(
                    std::count(rewards.selected.begin(), rewards.selected.end(), record.get()));
                EXPECT_EQ(manager.GetAbilityLevel(record->type), draws - 1);
            }
            Engine::Destroy(manager.gameObject());
            Step();
        }
    }
}

} // namespace
