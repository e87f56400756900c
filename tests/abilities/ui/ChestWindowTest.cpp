/*
 * Plays the real run scene on scripted time and keys to check the chest window from its opening to
 * the payout. A test usually picks the tier through OpenChest, compares the rewards handed back
 * with what the window's lines show, and then lets the reveal run out or skips it before it takes
 * the coins. The window, the manager and the time scale are shared by all steps of a test, so a
 * chest has to be closed before the next one can be shown. Other tests set the window against its
 * neighbours: a second chest, the pause button, the failed screen and the relics of the run.
 */
#include "abilities/AbilityData.h"
#include "abilities/AbilityManager.h"
#include "abilities/ui/ChestAbilityBehavior.h"
#include "abilities/ui/ChestCoinsParticleBehavior.h"
#include "abilities/ui/ChestLineBehavior.h"
#include "abilities/ui/ChestPictureBehavior.h"
#include "abilities/ui/ChestWindowBehavior.h"
#include "core/currency/CurrenciesManager.h"
#include "core/currency/CurrencySave.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/headless/VirtualDevices.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "meta/records/CodexSave.h"
#include "meta/records/RunSessionSave.h"
#include "meta/session/GameSessionManager.h"
#include "run/drops/DropManager.h"
#include "run/player/PlayerBehavior.h"
#include "run/shell/GameController.h"
#include "run/stage/StageController.h"
#include "run/stage/StageSave.h"
#include "run/ui/GameScreenBehavior.h"
#include "run/ui/PauseKeyBehavior.h"
#include "run/ui/PauseWindowBehavior.h"
#include "run/ui/StageFailedScreen.h"
#include "tests/support/RunSceneTest.h"
#include "tests/support/WeaponChoice.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Quellhorn;
using namespace Quellhorn::Core;
using Core::Abilities::AbilityData;
using Core::Abilities::AbilityManager;
using Core::Abilities::ChestRewards;
using Core::UI::Chest::ChestLineBehavior;
using Core::UI::Chest::ChestWindowBehavior;
using Engine::Key;

namespace {

// A fresh run of the real run scene with scripted devices, past the unarmed hero's weapon choice,
// so that time runs and the full catalogue can fill a chest.
class ChestWindowTest : public Testing::RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below would go on with a scene that did not load.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Testing::TakeFirstOffer([this] { Step(); }));
        manager = StageController::AbilityManager();
        window = Engine::FindObjectOfType<ChestWindowBehavior>(true);
        key = Engine::FindObjectOfType<Core::UI::PauseKeyBehavior>(true);
        ASSERT_TRUE(manager && window && key);
        // With time known to run here, a scale of 0 later in a test can be put down to the chest.
        ASSERT_EQ(Engine::Time::timeScale(), 1);
    }
    // Opens a chest of one, three or five rewards as a pickup does.
    ChestRewards OpenChest(int rewards) {
        // Chances of exactly 1 or 0 leave nothing to the draw: 5 sets 1 and 0, 3 sets 0 and 1, and
        // 1 sets both to 0, which leaves the single reward. Both are written on each call, so an
        // earlier chest's setting does not carry over.
        manager->chestChanceTier5 = rewards == 5 ? 1.0f : 0.0f;
        manager->chestChanceTier3 = rewards == 3 ? 1.0f : 0.0f;
        return manager->ShowChest();
    }
    // Looks only at the lines of the chest on show; a chest waiting for its turn adds nothing.
    int StoppedLines() const {
        int stopped = 0;
        for (ChestLineBehavior* line : window->ActiveLines())
            stopped += line->IsRewardShown() ? 1 : 0;
        return stopped;
    }
    // Tests read this before and after a take and compare the difference, so coins the run already
    // holds do not matter.
    static int RunCoins() {
        return Currency::CurrenciesManager::Instance()->GetDefaultCurrency(true)->Amount();
    }
    // Both halves count: a visible button that cannot be pressed yet is not usable, and neither is
    // a pressable one that is hidden.
    bool TakeUsable() const {
        return window->takeButton->gameObject().activeSelf() && window->takeButton->IsInteractable();
    }

    Engine::LogCapture log;
    // These three are borrowed, not owned. SetUp fills them and asserts that none is null, so the
    // tests use them unchecked.
    AbilityManager* manager = nullptr;
    ChestWindowBehavior* window = nullptr;
    Core::UI::PauseKeyBehavior* key = nullptr;
};

// The three tiers run one after another in the same scene, so each pass also shows that the chest
// before it left the window ready for use. Each check falls a little before or after the moment it
// is about, never on it, so that frame rounding cannot tip it.
TEST_F(ChestWindowTest, EachTierShowsItsRewardsStopsTheLinesInTurnAndThenOffersTheTake) {
    const struct {
        int rewards;
        int tier;
        // The lower end of a range 50 wide: a chest of one reward pays 100 to 149 coins, one of
        // three 150 to 199, one of five 200 to 249.
        int minCoins;
        // Real seconds after opening at which the last line stops and the count-up ends.
        double lastLineStop;
        double countEnd;
    } cases[] = {
        {1, 0, 100, 5.0, 5.3},
        {3, 1, 150, 6.0, 6.3},
        {5, 2, 200, 7.0, 7.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rewards " + std::to_string(c.rewards));
        const ChestRewards rewards = OpenChest(c.rewards);
        ASSERT_EQ(rewards.tier, c.tier);
        ASSERT_TRUE(window->IsOpen());
        EXPECT_EQ(Engine::Time::timeScale(), 0);
        EXPECT_FALSE(key->IsConnected()) << "\"Settings\" is let go while the chest is open";
        // Fetched anew for each chest, since the number of active lines changes with the tier.
        std::vector<ChestLineBehavior*> lines = window->ActiveLines();
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.rewards));
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->Reward(), rewards.selected[i]) << "line " << i;
        // The amount is settled on opening; the later count-up only brings the label up to it.
        EXPECT_GE(window->CoinsReward(), c.minCoins);
        EXPECT_LT(window->CoinsReward(), c.minCoins + 50);

        // Line i stops 5 + 0.5 i seconds after opening.
        Wait(4.9);
        EXPECT_EQ(StoppedLines(), 0);
        // The first wait goes from 4.9 to 5.1 s and the others add 0.5 s, so each check comes 0.1
        // s after a stop. With three rewards the checks are at 5.1, 5.6 and 6.1 s.
        for (int i = 0; i < c.rewards; ++i) {
            Wait(i == 0 ? 0.2 : 0.5);
            EXPECT_EQ(StoppedLines(), i + 1) << "after line " << i;
        }
        EXPECT_TRUE(window->IsAnimationPlaying());
        // Leads to 0.1 s before the end of the count. With three rewards that is 6.3 - 6.0 - 0.2 =
        // 0.1 s more, from 6.1 to 6.2 s.
        Wait(c.countEnd - c.lastLineStop - 0.2);
        EXPECT_TRUE(window->IsAnimationPlaying()) << "the coins still count";
        EXPECT_FALSE(TakeUsable());
        // Ends 0.45 s after the count, which leaves the take button time to appear.
        Wait(0.2 + 0.35);
        EXPECT_FALSE(window->IsAnimationPlaying());
        EXPECT_EQ(window->coinsLabel->text(), std::to_string(window->CoinsReward()));
        ASSERT_TRUE(TakeUsable());
        // The selection has to be on the take button, because the Enter below goes to whatever is
        // selected.
        EXPECT_EQ(Selected(), &window->takeButton->gameObject());
        EXPECT_EQ(Engine::Time::timeScale(), 0);

        const int before = RunCoins();
        Tap(Key::Enter);
        // Checked before the wait: the coins are paid on the press, not when the window has
        // finished closing.
        EXPECT_EQ(RunCoins(), before + window->CoinsReward()) << "paid into the run amount";
        Wait(0.4);
        EXPECT_FALSE(window->IsOpen());
        EXPECT_EQ(Engine::Time::timeScale(), 1);
        EXPECT_TRUE(key->IsConnected());
    }
}

// The reveal of a chest: the picture opens once the window has slid in; each line grows after its
// start delay, scrolls icons of what the chest could have given in its tier's colour, and on its
// stop clears them, flashes its spark, shows its reward and keeps its tier's pitch; coins spring
// from the chest while the coins count, and the music is faded out until the window closes.
TEST_F(ChestWindowTest, TheReelScrollsWhatCouldBeDrawnInTheTiersColoursAndStopsWithASpark) {
    // The run's music, whether or not the build rendered its clip.
    auto& musicObject = Engine::GameObject::Create("Music");
    Engine::AudioSource* music = &musicObject.AddComponent<Engine::AudioSource>();
    music->SetVolume(0.8f);
    GameController::SetMusic(music);
    // Read back before the chest opens, because opening fades the music; the last part of the test
    // expects this same value again.
    const float musicVolume = music->volume();
    const ChestRewards rewards = OpenChest(3);
    std::vector<ChestLineBehavior*> lines = window->ActiveLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0]->lineRect->sizeDelta().y, 0) << "the lines grow from nothing";
    EXPECT_FALSE(window->chestAnimator->IsOpened());
    Wait(0.4);
    EXPECT_TRUE(window->chestAnimator->IsOpened()) << "the picture opens when the slide ends";
    EXPECT_FLOAT_EQ(music->volume(), 0);

    // Now 1.2 s after opening: the lines have grown to full height, and the first stop at 5 s is
    // still far off.
    Wait(0.8);
    std::vector<Engine::UiSprite> drawable;
    // Built from everything available, not only from the selected rewards, since the reel may
    // scroll abilities that the chest does not give.
    for (const AbilityData* data : rewards.available)
        drawable.push_back(Engine::UiSprite::Of(Engine::SpriteLibrary::Find(data->Icon())));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ChestLineBehavior& line = *lines[i];
        EXPECT_FLOAT_EQ(line.lineRect->sizeDelta().y, 160);
        // A chest of three reports tier 1, counted from 0, while its colours and pitches are in
        // the tables named Tier2, with one entry for each line.
        EXPECT_EQ(line.lineImage->color(), window->colorsTier2[i]);
        EXPECT_FLOAT_EQ(line.Pitch(), window->pitchTier2[i]);
        EXPECT_GT(line.ScrollingIconCount(), 0);
        EXPECT_FALSE(line.abilityPreview->gameObject().activeSelf());
        EXPECT_FALSE(line.sparkObject->activeSelf());
        // The search also returns the line's other images, so the name picks out the scrolling
        // ones. The icon count checked above keeps this loop from passing on a line that scrolls
        // nothing.
        for (Engine::UiImage* icon : line.gameObject().GetComponentsInChildren<Engine::UiImage>())
            if (icon->gameObject().name() == "Scrolling Icon" && icon->sprite()) {
                EXPECT_NE(std::find(drawable.begin(), drawable.end(), *icon->sprite()), drawable.end());
            }
    }
    EXPECT_TRUE(window->coinsParticle->IsPlaying());
    EXPECT_GT(window->coinsParticle->CoinsInTheAir(), 0);

    // From 1.2 s to 5.05 s: the first line has just stopped, and the second runs on until 5.5 s.
    Wait(5.0 - 1.2 + 0.05);
    EXPECT_FALSE(lines[0]->IsRunning());
    EXPECT_EQ(lines[0]->ScrollingIconCount(), 0);
    EXPECT_TRUE(lines[0]->sparkObject->activeSelf());
    EXPECT_TRUE(lines[0]->abilityPreview->gameObject().activeSelf());
    EXPECT_TRUE(lines[1]->IsRunning());
    // At 5.3 s the first line's spark, lit at 5 s for 0.2 s, is out again.
    Wait(0.25);
    EXPECT_FALSE(lines[0]->sparkObject->activeSelf()) << "the spark flashes for 0.2 s";

    // The take does nothing while the reveal runs, so the skip has to come first.
    window->SkipAnimationButton();
    EXPECT_FALSE(window->coinsParticle->IsPlaying());
    window->TakeButton();
    Wait(0.4);
    EXPECT_FLOAT_EQ(music->volume(), musicVolume) << "the music comes back";
    EXPECT_FALSE(window->coinsParticle->gameObject().activeSelf());
}

// No time passes between opening and the check, so the grant cannot depend on the reveal or the
// take. Levels count from 0, hence 0 already means the ability is held.
TEST_F(ChestWindowTest, TheRewardsAreGrantedWhenTheChestOpens) {
    const ChestRewards rewards = OpenChest(1);
    ASSERT_EQ(rewards.selected.size(), 1u);
    EXPECT_GE(manager->GetAbilityLevel(rewards.selected.front()->type), 0)
        << "the window only reveals what the manager has already applied";
}

// Goes through the real pickup instead of OpenChest: the chest is dropped where the player stands.
TEST_F(ChestWindowTest, AChestPickedUpOnTheFieldOpensTheWindow) {
    DropManager* drops = StageController::DropManager();
    ASSERT_NE(drops, nullptr);
    ASSERT_NE(drops->Drop(Drop::DropType::Chest, PlayerBehavior::Player()->transform().position()), nullptr);
    // Stops as soon as the window opens. The limit of 120 steps turns a pickup that never happens
    // into a failed check below instead of an endless loop.
    for (int i = 0; i < 120 && !window->IsOpen(); ++i)
        Step();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
}

// At 3 s no line has stopped yet. The direct call and the key are both tried, and neither may
// close the window or pay.
TEST_F(ChestWindowTest, TheTakeCannotBePressedBeforeTheCountUpHasEnded) {
    OpenChest(1);
    const int before = RunCoins();
    Wait(3);
    window->TakeButton();
    Tap(Key::Enter);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(RunCoins(), before);
}

TEST_F(ChestWindowTest, SkippingDuringTheLeadInShowsEverythingAndTheTakeAtOnce) {
    OpenChest(5);
    Wait(0.4);
    ASSERT_EQ(Selected(), &window->backgroundButton->gameObject()) << "the skip is selected";
    // This first Enter lands on the background button and skips; the selection then moves to the
    // take button, so the second Enter pays.
    Tap(Key::Enter);
    EXPECT_FALSE(window->IsAnimationPlaying());
    EXPECT_EQ(StoppedLines(), 5);
    EXPECT_EQ(window->coinsLabel->text(), std::to_string(window->CoinsReward()));
    ASSERT_TRUE(TakeUsable());
    EXPECT_EQ(Selected(), &window->takeButton->gameObject());
    const int before = RunCoins();
    Tap(Key::Enter);
    Wait(0.4);
    EXPECT_EQ(RunCoins(), before + window->CoinsReward());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

// A second chest opened while one is on show waits for its turn: the first reveal stays and pays
// once, then the second opens, and time runs again only when it has closed too.
TEST_F(ChestWindowTest, ASecondChestWhileOneIsOpenWaitsForItsTurn) {
    const ChestRewards first = OpenChest(3);
    // Kept now, because CoinsReward will give the second chest's amount once that one is shown.
    const int coins = window->CoinsReward();
    const ChestRewards second = OpenChest(1);
    ASSERT_EQ(second.selected.size(), 1u);
    EXPECT_GE(manager->GetAbilityLevel(second.selected.front()->type), 0) << "its reward is still granted";
    // The first chest's lines, reward and coins must be untouched by the second call.
    ASSERT_EQ(window->ActiveLines().size(), 3u);
    EXPECT_EQ(window->ActiveLines().front()->Reward(), first.selected.front());
    EXPECT_EQ(window->CoinsReward(), coins);
    window->SkipAnimationButton();
    const int before = RunCoins();
    // Pressed twice on purpose: the second press must neither pay the first chest again nor take
    // the one that waits.
    window->TakeButton();
    window->TakeButton();
    Wait(0.4);
    EXPECT_EQ(RunCoins(), before + coins);
    ASSERT_TRUE(window->IsOpen()) << "the second chest's turn";
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    ASSERT_EQ(window->ActiveLines().size(), 1u);
    EXPECT_EQ(window->ActiveLines().front()->Reward(), second.selected.front());
    // The second chest plays a reveal of its own, so it needs its own skip before the take.
    window->SkipAnimationButton();
    window->TakeButton();
    Wait(0.4);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(ChestWindowTest, TheTakeGrantsARelicOfTheRunUpToThree) {
    Meta::Session::GameSessionManager* session = Meta::Session::GameSessionManager::Instance();
    ASSERT_NE(session, nullptr);
    session->ConfigureCampaign(Meta::Session::DifficultyTier::Normal);
    for (size_t chest = 1; chest <= 4; ++chest) {
        OpenChest(1);
        window->SkipAnimationButton();
        window->TakeButton();
        Wait(0.4);
        ASSERT_FALSE(window->IsOpen());
        // A draw of a relic held already grants nothing; four chests may hold three or fewer.
        EXPECT_LE(session->RunSession()->ActiveRelicIds().size(), std::min<size_t>(chest, 3));
    }
    EXPECT_GE(session->RunSession()->ActiveRelicIds().size(), 1u);
    // The codex may know more relics than the run holds, but not fewer.
    EXPECT_GE(session->Codex()->DiscoveredRelicIds().size(), session->RunSession()->ActiveRelicIds().size());
}

// Tries both ways to pause, the screen's button and the Escape key. Escape must not close the
// chest either.
TEST_F(ChestWindowTest, ThePauseButtonOpensNothingWhileTheChestIsOpen) {
    auto* pause = Engine::FindObjectOfType<Core::UI::PauseWindowBehavior>(true);
    ASSERT_NE(pause, nullptr);
    OpenChest(1);
    StageController::GameScreen()->OnPauseButtonClicked();
    Tap(Key::Escape);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(ChestWindowTest, ADefeatWhileTheChestIsOpenKeepsTimeStoppedForTheFailedScreen) {
    auto* failed = Engine::FindObjectOfType<Core::UI::StageFailedScreen>(true);
    ASSERT_NE(failed, nullptr);
    OpenChest(1);
    // Raises the death event directly, so the defeat comes at a known moment without any fighting.
    PlayerBehavior::Player()->onPlayerDied();
    Step();
    ASSERT_TRUE(failed->gameObject().activeSelf());
    window->SkipAnimationButton();
    window->TakeButton();
    Wait(0.4);
    EXPECT_FALSE(window->IsOpen());
    // Closing a chest normally sets time running again; here the failed screen still needs it
    // stopped.
    EXPECT_EQ(Engine::Time::timeScale(), 0);
}

TEST_F(ChestWindowTest, ARepeatedRewardShowsTwoLinesWithTheSamePreview) {
    AbilityData* wand = manager->GetAbilityData(AbilityType::WoodenWand);
    ASSERT_NE(wand, nullptr);
    // The window is opened directly here, without the manager, so the test itself stops time as it
    // is during any open chest.
    Engine::Time::SetTimeScale(0);
    ASSERT_TRUE(StageController::GameScreen()->ShowChestWindow(1, {wand}, {wand, wand, wand}));
    // Brings up all three previews at once, so their titles can be read without waiting for the
    // stops.
    window->SkipAnimationButton();
    std::vector<ChestLineBehavior*> lines = window->ActiveLines();
    ASSERT_EQ(lines.size(), 3u);
    for (ChestLineBehavior* line : lines) {
        EXPECT_EQ(line->Reward(), wand);
        EXPECT_EQ(line->abilityPreview->abilityDescription->text(), wand->Title());
    }
}

} // namespace
